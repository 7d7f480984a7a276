#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "core/Value.h"
#include "core/v.h"
#include "economy/ItemManager.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "playerdata/userData.h"
#include "playerdata/userData_default.h"
#include "playerdata/userData_playerStats.h"
#include "sheets/json.h"
#include "support/GameSheets.h"
#include "support/TestGame.h"

// The headless game with the game's sheets plus the tower tests' own upgrade rows (ids 901 and
// up, so the figures of a case are plain), and helpers that put a stat-carrying unit on the
// battle world without the placement.
namespace qmtest {

using Row = nlohmann::json;

// Appends a row to an array of the data sheet; columns the row leaves out stay empty.
inline void AddSheetRow(nlohmann::json& data, const std::string& array, const Row& cells) {
    Row row = Row::object();
    for (auto& [key, value] : data[array][0].items()) row[key] = "";
    for (auto& [key, value] : cells.items()) row[key] = value;
    data[array].push_back(row);
}

// Overwrites cells of the row `id` of an array of the data sheet.
inline void SetSheetCells(nlohmann::json& data, const std::string& array, int id, const Row& cells) {
    for (auto& row : data[array])
        if (row["id"] == std::to_string(id))
            for (auto& [key, value] : cells.items()) row[key] = value;
}

// The game's sheets with the data sheet changed by `patch`.
inline qm::json::Sheets PatchedSheets(const std::function<void(nlohmann::json&)>& patch) {
    qm::json::Sheets sheets = GameSheets();
    for (auto& [key, text] : sheets)
        if (key == "data") {
            nlohmann::json data = nlohmann::json::parse(text);
            patch(data);
            text = data.dump();
        }
    return sheets;
}

// Upgrade rows by id: stat key and the amount as the sheet writes it ("%" makes a rate).
inline void AddTowerUpgradeRows(nlohmann::json& data) {
    const std::pair<int, std::pair<const char*, const char*>> rows[] = {
        {901, {"cool_atk", "0.5"}}, {902, {"cool_atk", "10"}},    {903, {"atk", "5"}},
        {904, {"atk", "10%"}},      {905, {"bullet_count", "1"}}, {906, {"hp", "50"}},
        {907, {"atk", "20%"}},      {908, {"range", "10%"}},      {909, {"cool_atk", "50%"}},
        {910, {"atk", "3"}},        {911, {"atk", "10%"}},        {912, {"hp", "20"}},
        {913, {"atk", "50%"}},      {914, {"range", "10"}},
    };
    for (const auto& [id, row] : rows)
        AddSheetRow(data, "upgrade",
                    {{"id", std::to_string(id)},
                     {"use", "1"},
                     {"buff_key", row.first},
                     {"buff_amount", row.second},
                     {"label_name_id", "11000"},
                     {"label_desc_id", "11100"}});
}

// A battle stat record with every key the stat getters read.
inline qm::Dict StatRecord(float hp = 200, float atk = 10, float cool = 1) {
    using qm::Value;
    return {{"hp", Value(hp)},
            {"atk", Value(atk)},
            {"cool_atk", Value(cool)},
            {"range", Value(50.0f)},
            {"move_speed", Value(0.0f)},
            {"critical_rate", Value(0.1f)},
            {"splash_radius", Value(0.0f)},
            {"bullet_speed", Value(300.0f)},
            {"bullet_count", Value(1)},
            {"atk_double_chance", Value(0.0f)},
            {"enemy_slow_amount", Value(0.0f)},
            {"stun", Value(0.0f)},
            {"produce_life", Value(0.0f)},
            {"produce_gem", Value(2)},
            {"bounce_chance", Value(0.0f)}};
}

class TowerWorld : public ::testing::Test {
  protected:
    explicit TowerWorld(const std::function<void(nlohmann::json&)>& patch = nullptr) {
        game.WaitFrames(2);
        EXPECT_TRUE(qm::json::ParsingSheets(PatchedSheets([&](nlohmann::json& data) {
            AddTowerUpgradeRows(data);
            if (patch) patch(data);
        })));
        // A new player's stats and decks, which the deck display reads whenever it redraws.
        qm::userData::data_player_stats = qm::userData_playerStats::Get_default();
        qm::userData::data_decks["unit"] = qm::userData_default::get_new_decks_unit();
        qm::userData::data_decks["artifact"] = qm::userData_default::get_new_decks_artifact();
    }

    // A unit object of `unitId` under the battle world's allies, with its stats set up over
    // `base` as the battle's assembled record of that id.
    qm::Unit_stat& PlaceUnit(int unitId, const qm::Dict& base, int uniqueId = 1) {
        qm::ItemManager::unit_base_stats[unitId] = base;
        engine::GameObject* ally = engine::Find(*qm::v::trIngame(), "layout/ally");
        engine::GameObject& obj = ally ? ally->CreateChild("unit_" + std::to_string(uniqueId))
                                       : engine::CreateObject("unit_" + std::to_string(uniqueId));
        obj.CreateChild("pos_fx_upgrade");
        auto& unit = obj.AddComponent<qm::Unit>();
        unit.item_id = unitId;
        unit.unique_id = uniqueId;
        auto& stat = obj.AddComponent<qm::Unit_stat>();
        unit.stat = stat;
        stat.Init(unit);
        return stat;
    }

    // The text of a label under the interface root.
    std::string TextAt(const std::string& path) {
        engine::GameObject* o = engine::Find(*qm::v::trUI_new(), path);
        auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->text() : "<no label " + path + ">";
    }
    bool ActiveAt(const std::string& path) {
        engine::GameObject* o = engine::Find(*qm::v::trUI_new(), path);
        return o && o->activeSelf();
    }

    TestGame game;
};

}  // namespace qmtest
