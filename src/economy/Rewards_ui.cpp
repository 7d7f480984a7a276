/*
 * Turns the queued records of granted rewards into tiles of the reward window. Start writes the
 * window's description and launches Sequence as a routine of this component, so the routine ends
 * with its host. Sequence takes records from the front of Rewards::que_forUI, has SetTile fill a
 * new tile for each, and holds gems back until the queue is empty. Finished tiles go into
 * Rewards::pool_items, which Rewards also uses.
 */
#include "economy/Rewards_ui.h"

#include <string>
#include <utility>

#include <tsl/ordered_map.h>

#include "core/tool.h"
#include "economy/Rewards.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sheets/json.h"
#include "sheets/json_artifact.h"
#include "sheets/json_magicstone.h"
#include "sheets/json_part.h"
#include "sheets/json_resource.h"
#include "sheets/json_unit.h"

namespace qm {
namespace {

engine::ui::Text* TextAt(engine::GameObject& tile, const char* path) {
    engine::GameObject* o = engine::Get(tile, path);
    return o ? o->GetComponent<engine::ui::Text>() : nullptr;
}

engine::ui::Image* ImageAt(engine::GameObject& tile, const char* path) {
    engine::GameObject* o = engine::Get(tile, path);
    return o ? o->GetComponent<engine::ui::Image>() : nullptr;
}

// The icon folder of an item category; "" for a category the window does not know.
std::string FolderOf(const std::string& item_type) {
    if (item_type == "unit" || item_type == "lifetower") return "unit";
    if (item_type == "part" || item_type == "artifact" || item_type == "magicstone") return item_type;
    return "";
}

// Needs a non-empty folder from FolderOf: whatever is not a unit, part or artifact is looked up as
// a magic stone, so a new category needs a branch here too.
std::string NameOf(const std::string& folder, int id) {
    if (folder == "unit") return json_unit::name(id);
    if (folder == "part") return json_part::name(id);
    if (folder == "artifact") return json_artifact::name(id);
    return json_magicstone::name(id);
}

}  // namespace

void Rewards_ui::Start() {
    isShow = true;
    if (engine::GameObject* panel = Rewards::tr())
        if (auto* desc = TextAt(*panel, "layout/t_desc"))
            desc->SetText(json::strUI(1112) + "\n" + json::strUI(1122));
    // Sequence() already runs to its first wait while this argument is evaluated, so a first tile
    // can exist before StartRoutine takes over the rest.
    StartRoutine(Sequence());
}

void Rewards_ui::OnDestroy() {
    isShow = false;
}

void Rewards_ui::SetTile(engine::GameObject& tile, const Dict& record) {
    engine::ui::Text* t_name = TextAt(tile, "t_name");
    engine::ui::Text* t_amount = TextAt(tile, "t_amount");
    engine::ui::Image* icon = ImageAt(tile, "icon");
    engine::GameObject* grade = engine::Get(tile, "grade");
    const std::string item_type = Rewards::TypeOf(record);
    if (item_type == "resource") {
        const int item_id = record.at("item_id").AsInt();
        const int amount = record.at("amount").AsInt();
        if (t_name) t_name->SetText(json_resource::name(item_id));
        if (icon) icon->SetSprite("new/icon/resource/" + json_resource::key(item_id));
        if (t_amount) t_amount->SetText(amount > 1 ? tool::StrN(amount) : "");
        if (grade) grade->SetActive(false);
        return;
    }
    // Items carry no count, so the template's amount text is cleared, even for a category that
    // gets no name or icon below.
    if (t_amount) t_amount->SetText("");
    const std::string folder = FolderOf(item_type);
    if (folder.empty() || !record.contains("stats")) {
        if (grade) grade->SetActive(false);
        return;
    }
    const Dict& stats = record.at("stats").AsDict();
    // A stat record without an id still goes through the name and icon lookups, as -1; a missing
    // grade counts as 0.
    const int id = stats.contains("id") ? stats.at("id").AsInt() : -1;
    const int grade_id = stats.contains("grade_id") ? stats.at("grade_id").AsInt() : 0;
    if (t_name) t_name->SetText(NameOf(folder, id));
    if (icon) icon->SetSprite("new/icon/" + folder + "/" + std::to_string(id));
    if (grade) {
        grade->SetActive(true);
        if (auto* frame = grade->GetComponent<engine::ui::Image>())
            frame->SetColor(tool::GetGradeColor(grade_id));
    }
}

engine::Task<void> Rewards_ui::Sequence() {
    // Gems by resource id, in the order the ids first appeared.
    tsl::ordered_map<int, int> gems;
    // Answers false when there is no panel to hold a tile. The tile is filled while still
    // inactive, so the template's own content never shows.
    auto showTile = [](const Dict& record) -> bool {
        engine::GameObject* tile = Rewards::NewTile();
        if (!tile) return false;
        SetTile(*tile, record);
        tile->SetActive(true);
        Rewards::pool_items.emplace_back(tile);
        return true;
    };
    while (!Rewards::que_forUI.empty()) {
        // The record leaves the queue before any wait, since the queue may be added to or cleared
        // meanwhile; the loop looks at it afresh after each wait.
        Dict record = std::move(Rewards::que_forUI.front());
        Rewards::que_forUI.pop_front();
        if (Rewards::TypeOf(record) == "resource" &&
            json_resource::key(record.at("item_id").AsInt()) == "gem") {
            // A new id starts at 0, so gem records of 50 and 120 with one id end as a single total
            // of 170. Skipping the wait keeps gems from leaving a gap between tiles.
            gems[record.at("item_id").AsInt()] += record.at("amount").AsInt();
            continue;
        }
        if (!showTile(record)) co_return;
        co_await engine::wait_game(kTileSeconds);
    }
    // Each total is wrapped in a record with the keys SetTile reads, so gems take the same path as
    // other resources.
    for (const auto& [item_id, total] : gems) {
        Dict record;
        record["item_type"] = "resource";
        record["item_id"] = item_id;
        record["amount"] = total;
        if (!showTile(record)) co_return;
        co_await engine::wait_game(kTileSeconds);
    }
}

}  // namespace qm
