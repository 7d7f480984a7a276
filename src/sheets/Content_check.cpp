/*
 * Cross-checks the game's sheet data against itself and against the pictures and templates on
 * disk, and gathers the problems as findings. ReadSheetFolder loads the raw sheet texts,
 * AssetsFolder takes a snapshot of the available names, and Check brings the two together. Parsing
 * has to come before the table checks, because these read the shared json_* tables; the raw data
 * sheet is opened a second time only to turn ids into row positions. Findings come in a fixed
 * order: errors logged while parsing, then the tables, then the sprites named by layouts.
 */
#include "sheets/Content_check.h"

#include "engine/assets/Assets.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include "core/configs.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "sheets/SheetReader.h"
#include "sheets/json_artifact.h"
#include "sheets/json_artifact_set.h"
#include "sheets/json_enhance.h"
#include "sheets/json_language.h"
#include "sheets/json_magicstone.h"
#include "sheets/json_part.h"
#include "sheets/json_quest.h"
#include "sheets/json_resource.h"
#include "sheets/json_shop.h"
#include "sheets/json_totem.h"
#include "sheets/json_tutorial.h"
#include "sheets/json_unit.h"
#include "sheets/json_unit_upgrade.h"
#include "sheets/json_wave.h"
#include "sheets/json_zombie.h"

namespace qm::content_check {
namespace {

namespace fs = std::filesystem;

// Every file below `dir` as its path relative to `dir` without the extension ("a/b").
std::set<std::string> Names(const fs::path& dir, std::string_view extension) {
    std::set<std::string> names;
    // The error_code forms keep file system errors from throwing. A missing folder gives an empty
    // set, and an error during the walk ends it with the names found so far.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return names;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path& p = it->path();
        if (!extension.empty() && p.extension() != extension) continue;
        // "sprites/new/icon/quest/3.png" below "sprites" becomes "new/icon/quest/3". The generic
        // form uses "/" on each platform, as the names built by the checks do.
        fs::path relative = p.lexically_relative(dir);
        names.insert(relative.replace_extension().generic_string());
    }
    return names;
}

// The reward-code kinds the reward service recognises.
const std::set<std::string, std::less<>> kRewardKinds = {
    "unit",         "lifetower", "part",   "part_special", "magicstone", "magicstone_special",
    "artifact",     "totem",     "powder", "gem",          "diamond",    "gem_random_s",
    "stone_energy", "resource",  "level",  "SURVEY",
};

// Splits at each underscore and keeps empty fields: "gem_100" gives "gem" and "100", "a__b" gives
// "a", "" and "b". Even an empty code gives one field, so f[0] can be read without a size check.
std::vector<std::string> Fields(std::string_view code) {
    std::vector<std::string> out;
    for (;;) {
        size_t cut = code.find('_');
        out.emplace_back(code.substr(0, cut));
        if (cut == std::string_view::npos) return out;
        code.remove_prefix(cut + 1);
    }
}

// Reduces a reward code to the kind looked up in kRewardKinds. The codes compared in full contain
// underscores of their own: without that test "gem_random_s" would be cut down to "gem" and then
// reported as lacking its amount.
std::string RewardKind(std::string_view code) {
    if (code.find('_') == std::string_view::npos || code == "part_special" || code == "magicstone_special" ||
        code == "gem_random_s")
        return std::string(code);
    std::vector<std::string> f = Fields(code);
    // The kind itself has two words here: "stone_energy_50" gives "stone_energy", where the
    // general rule would give "stone". Codes without an underscore have already returned, so f[1]
    // exists.
    if (code.find("stone") != std::string_view::npos) return f[0] + "_" + f[1];
    return f[0];
}

bool IsNumber(std::string_view text) {
    // Digits only: a sign, a space or an empty text is refused.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Walks the parsed tables and appends a finding for each broken reference. The table methods at
// the end choose which cells to test, the small reference methods in the middle test one value
// each, and both report through Add or AddArray. A bad cell does not stop the walk, so one run
// shows as many problems as it can.
class Checker {
  public:
    Checker(const SheetDocument& data, const Assets& assets, std::vector<Finding>& out)
        : data_(data), assets_(assets), out_(out) {}

    void Run() {
        // The methods are independent of each other; their order only sets the order of the
        // findings.
        Artifacts();
        Parts();
        Totems();
        Units();
        Upgrades();
        Waves();
        Enemies();
        Quests();
        Enhance();
        Shop();
        Tutorial();
        Resources();
        MagicStones();
    }

  private:
    // --- reporting ---

    // The index of the row of `id` in `array`: the first used row with that id.
    int RowIndex(const std::string& array, int id) {
        // The index of an array is built on the first finding in it and kept for later ones, so an
        // array without findings is never scanned. This relies on data_ staying unchanged while
        // the checker lives.
        auto [cache, added] = rowIndexes_.try_emplace(array);
        if (added) {
            SheetArray rows(data_, array);
            int idColumn = rows.Column("id"), useColumn = rows.Column("use");
            for (size_t i = 0; i < rows.size(); ++i) {
                const SheetRow& row = rows.Row(i);
                int rowId = tool::ToInt(row.TextOrEmpty(idColumn));
                // A row counts as used when its "use" cell is filled or the array has no such
                // column. Wave arrays and the tutorial count each row as used whatever the cell
                // says.
                bool used = useColumn < 0 || row.NonEmpty(useColumn) || array.starts_with("wave_") ||
                            array == "tutorial";
                auto [it, fresh] = cache->second.try_emplace(rowId, static_cast<int>(i), used);
                // A used row replaces an unused one with the same id, but never another used row.
                // With id 12 in row 3 (unused), row 7 (used) and row 9 (used), the index answers
                // 7.
                if (!fresh && !it->second.second && used) it->second = {static_cast<int>(i), true};
            }
        }
        auto it = cache->second.find(id);
        // With -1 the finding is kept, but ToString leaves out its row and id.
        return it == cache->second.end() ? -1 : it->second.first;
    }

    void Add(const std::string& array, int id, std::string_view column, std::string message) {
        // The column is the caller's wording for the reader, which can differ from the key read
        // from the parsed row: Artifacts reads "name_id" and reports "label_name_id".
        out_.push_back({"data", array, RowIndex(array, id), std::to_string(id), std::string(column),
                        std::move(message)});
    }
    void AddArray(const std::string& array, std::string message) {
        // For problems of a whole array, where no single row is to blame.
        out_.push_back({"data", array, -1, "", "", std::move(message)});
    }

    // --- references ---

    void TextId(const std::string& array, int id, std::string_view column, int textId) {
        if (!json_language::data.contains(textId))
            Add(array, id, column, fmt::format("no text id {}", textId));
    }

    static int Int(const sheet_row& row, std::string_view key) {
        auto it = row.find(std::string(key));
        // An absent key reads as 0 and is then checked like a written 0, so a row without
        // "name_id" passes only if text id 0 exists.
        return it == row.end() ? 0 : it->second.AsInt();
    }

    // A pair cell kind_id; answers the id, or nothing (reported) when the cell is not one.
    std::optional<std::pair<std::string, int>> PairCell(const std::string& array, int id,
                                                        const sheet_row& row, std::string_view column) {
        const std::string* cell = sheet::Text(&row, column);
        // A missing cell and a malformed one both end without a pair but get different messages.
        // Callers must test the result before using the id, since the problem has been reported by
        // then.
        auto pair = cell ? sheet::SplitPair(*cell) : std::nullopt;
        if (!pair) {
            Add(array, id, column,
                cell ? fmt::format("\"{}\" is not a pair cell kind_id", *cell)
                     : std::string("missing pair cell kind_id"));
            return std::nullopt;
        }
        return std::make_pair(std::string(pair->first), tool::ToInt(pair->second));
    }

    void UpgradeRow(const std::string& array, int id, std::string_view column, int upgradeId) {
        if (!json_unit_upgrade::data.contains(upgradeId))
            Add(array, id, column, fmt::format("no upgrade row {}", upgradeId));
    }

    // A pair cell whose id must be an upgrade row.
    void UpgradePair(const std::string& array, int id, const sheet_row& row, std::string_view column) {
        // Only the id is looked up; the kind in front of it is not compared with anything.
        if (auto pair = PairCell(array, id, row, column)) UpgradeRow(array, id, column, pair->second);
    }

    void Resource(const std::string& array, int id, std::string_view column, int resourceId) {
        if (!json_resource::data.contains(resourceId))
            Add(array, id, column, fmt::format("no resource {}", resourceId));
    }

    void Enemy(const std::string& array, int id, std::string_view column, int enemyId) {
        if (!json_zombie::data.contains(enemyId)) Add(array, id, column, fmt::format("no enemy {}", enemyId));
    }

    void Sprite(const std::string& array, int id, std::string_view column, const std::string& name) {
        // The name is the path below the sprites folder without its extension, as AssetsFolder
        // stores it.
        if (!assets_.hasSprite(name)) Add(array, id, column, fmt::format("no sprite \"{}\"", name));
    }
    // One of two sprite names must exist (a preferred name and its fallback).
    void SpriteEither(const std::string& array, int id, std::string_view column, const std::string& a,
                      const std::string& b) {
        if (!assets_.hasSprite(a) && !assets_.hasSprite(b))
            Add(array, id, column, fmt::format("no sprite \"{}\" nor \"{}\"", a, b));
    }
    void Template(const std::string& array, int id, std::string_view column, const std::string& name) {
        if (!assets_.hasTemplate(name)) Add(array, id, column, fmt::format("no template \"{}\"", name));
    }

    void RewardCode(const std::string& array, int id, std::string_view column, const std::string& code) {
        // The branches below form one chain, so a code gets at most one finding. The unknown kind
        // is tested first, and the later branches can then rely on a known kind and look only at
        // the fields it needs.
        std::string kind = RewardKind(code);
        std::vector<std::string> f = Fields(code);
        if (!kRewardKinds.contains(kind)) {
            Add(array, id, column, fmt::format("\"{}\" is no reward code", code));
        } else if ((kind == "gem" || kind == "diamond") && (f.size() < 2 || !IsNumber(f[1]))) {
            // The amount is the second field, as in "gem_100". For "stone_energy_50" it is the
            // third, because the kind takes up the first two.
            Add(array, id, column, fmt::format("\"{}\" lacks its amount", code));
        } else if (kind == "stone_energy" && (f.size() < 3 || !IsNumber(f[2]))) {
            Add(array, id, column, fmt::format("\"{}\" lacks its amount", code));
        } else if (kind == "resource") {
            if (f.size() < 2 || !IsNumber(f[1]))
                Add(array, id, column, fmt::format("\"{}\" lacks its resource id", code));
            else
                Resource(array, id, column, tool::ToInt(f[1]));
        } else if (kind == "level" && !json_resource::ids_byKey.contains("stone_spirit")) {
            // The fault lies in the resource table rather than in the code, but it is reported at
            // the row whose reward depends on it.
            Add(array, id, column,
                fmt::format("\"{}\" pays \"stone_spirit\", which is no resource key", code));
        } else if (kind == "gem_random_s" && !json_resource::data.contains(32)) {
            Add(array, id, column, fmt::format("\"{}\" reads resource 32, which does not exist", code));
        } else if (kind == "unit" && f.size() > 1 && f[1] != "rare" && f[1] != "unique" && f[1] != "epic" &&
                   f[1] != "legend") {
            // A bare "unit" passes, since the grade is tested only when a second field is there.
            Add(array, id, column, fmt::format("\"{}\" names no offered grade", code));
        }
    }

    // --- tables ---

    void Artifacts() {
        for (const auto& [id, row] : json_artifact::data) {
            TextId("artifact", id, "label_name_id", Int(row, "name_id"));
            UpgradePair("artifact", id, row, "upgrade_level");
            // Each of the six grade cells is required: a missing one is reported by PairCell.
            for (int g = 1; g <= 6; ++g) UpgradePair("artifact", id, row, sheet::GradeKey(g));
            int set = Int(row, "set_code");
            // A negative set_code skips the lookup, while 0 is looked up like any other set.
            if (set >= 0 && !json_artifact_set::data.contains(set))
                Add("artifact", id, "set_code", fmt::format("no artifact set {}", set));
            // Both the new and the older icon path are needed, so an artifact without pictures
            // gives two findings.
            Sprite("artifact", id, "id", "new/icon/artifact/" + std::to_string(id));
            Sprite("artifact", id, "id", "icon/artifact/" + std::to_string(id));
        }
        for (const auto& [id, row] : json_artifact_set::data)
            TextId("artifact_set", id, "label_name_id", Int(row, "name_id"));
    }

    void Parts() {
        // Follows the artifact rules for text, upgrade level and six grades, but asks for one
        // icon.
        for (const auto& [id, row] : json_part::data) {
            TextId("part", id, "label_name_id", Int(row, "name_id"));
            UpgradePair("part", id, row, "upgrade_level");
            for (int g = 1; g <= 6; ++g) UpgradePair("part", id, row, sheet::GradeKey(g));
            Sprite("part", id, "id", "new/icon/part/" + std::to_string(id));
        }
    }

    void Totems() {
        for (const auto& [id, row] : json_totem::data) {
            TextId("totem", id, "label_name_id", Int(row, "name_id"));
            // "stat" is required, while a blank grade cell is allowed. A filled grade needs only
            // the pair form; its id is not looked up in the upgrade table.
            PairCell("totem", id, row, "stat");
            for (int g = 1; g <= 6; ++g)
                if (!sheet::TextOrEmpty(&row, sheet::GradeKey(g)).empty())
                    PairCell("totem", id, row, sheet::GradeKey(g));
            Sprite("totem", id, "id", "new/icon/totem/" + std::to_string(id));
        }
    }

    void Units() {
        for (const auto& [id, row] : json_unit::data) {
            TextId("unit", id, "label_name_id", Int(row, "name_id"));
            TextId("unit", id, "label_desc_id", Int(row, "desc_id"));
            // Units start at grade 0, so seven grade cells are required where artifacts and parts
            // have six.
            for (int g = 0; g <= 6; ++g) UpgradePair("unit", id, row, sheet::GradeKey(g));
            UpgradePair("unit", id, row, "upgrade_level");
            for (int slot = 0; slot < 3; ++slot) {
                std::string column = "upgrade_" + std::to_string(slot);
                // A blank slot has no card and needs no icon.
                if (sheet::TextOrEmpty(&row, column).empty()) continue;
                auto card = PairCell("unit", id, row, column);
                // A card of another kind is checked for its form only, because its id does not
                // point into the upgrade table.
                if (card && card->first == "upgrade") UpgradeRow("unit", id, column, card->second);
                // The battle's upgrade panel shows the card's icon.
                Sprite("unit", id, column, fmt::format("new/icon/upgrade/{}_{}", id, slot));
            }
            std::string unit = std::to_string(id);
            bool lifetower = sheet::TextOrEmpty(&row, "type") == "lifetower";
            // The plain name is needed for each unit, and "dir" adds names for further directions.
            // Unit 12 with dir 2 needs "new/icon/unit/12" and "new/icon/unit/12_right"; from dir 4
            // on, "_down" and "_left" are needed too.
            std::vector<std::string> facings = {""};
            int dir = Int(row, "dir");
            if (dir == 2) facings = {"", "_right"};
            if (dir >= 4) facings = {"", "_right", "_down", "_left"};
            for (const auto& facing : facings) {
                // A missing plain picture is reported at "id", a missing directional one at "dir",
                // the cell that asked for it.
                Sprite("unit", id, facing.empty() ? "id" : "dir", "new/icon/unit/" + unit + facing);
                // Life towers need the icons but no unit template.
                if (!lifetower)
                    Template("unit", id, facing.empty() ? "id" : "dir", "new/unit/" + unit + facing);
            }
        }
    }

    void Upgrades() {
        for (const auto& [id, row] : json_unit_upgrade::data) {
            TextId("upgrade", id, "label_name_id", Int(row, "name_id"));
            TextId("upgrade", id, "label_desc_id", Int(row, "desc_id"));
        }
    }

    void Waves() {
        for (std::string_view mapType : {"general", "infinite", "tiny", "boss"}) {
            std::string array = "wave_" + std::string(mapType);
            auto entry = json_wave::data.find(std::string(mapType));
            // A map type without a table is passed over here; Quests and the boss maps report it
            // when they need it.
            if (entry == json_wave::data.end()) continue;
            const auto& stages = entry->second;
            // As many ids as stages must fill 0 to size - 1. With stages 0, 1, 2 and 4 the size is
            // 4, so stage 3 is reported as missing.
            for (int s = 0; s < static_cast<int>(stages.size()); ++s)
                if (!stages.contains(s))
                    AddArray(array, fmt::format("stage ids must run from 0 without gaps: no stage {} of {}",
                                                s, stages.size()));
            for (const auto& [stage, row] : stages) {
                // Reads one list cell of the stage. The key finds the parsed value and the column
                // names it in the finding, as with "fixed_enemy_wave" and "fixed_wave". No result
                // means the missing cell has been reported and there are no ids to check.
                auto list = [&](std::string_view key,
                                std::string_view column) -> std::optional<std::vector<int>> {
                    const std::string* cell = sheet::Text(&row, key);
                    if (!cell) {
                        Add(array, stage, column, "missing list cell");
                        return std::nullopt;
                    }
                    return sheet::IdList(*cell);
                };
                if (auto ids = list("default_enemy", "default_enemy"))
                    for (int e : *ids) Enemy(array, stage, "default_enemy", e);
                // The other map types are not asked for this list.
                if (mapType == "general")
                    if (auto ids = list("default_enemy_first", "default_enemy_first"))
                        for (int e : *ids) Enemy(array, stage, "default_enemy_first", e);
                auto waves = list("fixed_enemy_wave", "fixed_wave");
                // The fixed enemies and their counts are needed only when the stage names fixed
                // waves; a blank cell makes both optional.
                if (waves && !sheet::TextOrEmpty(&row, "fixed_enemy_wave").empty()) {
                    if (auto ids = list("fixed_enemy", "fixed_enemy"))
                        for (int e : *ids) Enemy(array, stage, "fixed_enemy", e);
                    // The result is dropped on purpose: the numbers are counts, not ids, so only a
                    // missing cell matters.
                    list("fixed_enemy_count", "fixed_count");
                }
                Maps(array, mapType, stage, row);
            }
        }
    }

    void Maps(const std::string& array, std::string_view mapType, int stage, const sheet_row& row) {
        // The map folder carries the map type, but each type picks the file in it by its own rule.
        const std::string prefix = "new/map/mobile_" + std::string(mapType) + "/";
        if (mapType == "general") {
            Template(array, stage, "map_id", prefix + std::to_string(Int(row, "map_id")));
        } else if (mapType == "tiny") {
            // Ten maps repeat over the stages: stage 23 uses "new/map/mobile_tiny/3".
            Template(array, stage, "id", prefix + std::to_string(stage % 10));
        } else if (mapType == "infinite") {
            Template(array, stage, "id", prefix + "0");
        } else if (mapType == "boss") {
            Sprite(array, stage, "id", "new/icon/map/boss_" + std::to_string(stage));
            // A boss stage takes its map number from the general stage with the same id, but loads
            // it from the boss folder. If general stage 7 has map_id 3, boss stage 7 needs
            // "new/map/mobile_boss/3". The general stage is tested first because at() throws on a
            // missing key.
            auto general = json_wave::data.find("general");
            if (general == json_wave::data.end() || !general->second.contains(stage))
                Add(array, stage, "id",
                    fmt::format("no general stage {}, whose map the boss stage uses", stage));
            else
                Template(array, stage, "id",
                         prefix + std::to_string(Int(general->second.at(stage), "map_id")));
        }
    }

    void Enemies() {
        for (const auto& [id, row] : json_zombie::data) {
            TextId("zombie", id, "label_name_id", Int(row, "name_id"));
            TextId("zombie", id, "label_desc_id", Int(row, "desc_id"));
            TextId("zombie", id, "label_desc_speed_id", Int(row, "desc_speed_id"));
            TextId("zombie", id, "label_desc_hp_id", Int(row, "desc_hp_id"));
            Template("zombie", id, "id", "new/enemy/" + std::to_string(id));
        }
    }

    void Quests() {
        for (const auto& [id, row] : json_quest::data) {
            TextId("quest", id, "label_name_id", Int(row, "name_id"));
            std::string progressType = sheet::TextOrEmpty(&row, "progress_type");
            // The accepted types come from json_quest itself, so a type added there is accepted
            // here too.
            const auto& lists = json_quest::progressLists();
            if (std::none_of(lists.begin(), lists.end(),
                             [&](const auto& l) { return l.progressType == progressType; }))
                Add("quest", id, "progress_type", fmt::format("\"{}\" is no progress type", progressType));
            // Only these three types aim at a stage; for the others the empty map type skips the
            // target check.
            std::string mapType = progressType == "clear_general" ? "general"
                                  : progressType == "clear_tiny"  ? "tiny"
                                  : progressType == "clear_boss"  ? "boss"
                                                                  : "";
            std::string target = sheet::TextOrEmpty(&row, "target_value");
            if (!mapType.empty() && !target.empty()) {
                // Quests count stages from 1, the tables from 0: target "5" needs stage id 4.
                // Numbers below 1 are refused before the subtraction.
                int stageNumber = tool::ToInt(target);
                auto stages = json_wave::data.find(mapType);
                if (stageNumber < 1 || stages == json_wave::data.end() ||
                    !stages->second.contains(stageNumber - 1))
                    Add("quest", id, "target_value", fmt::format("no {} stage number {}", mapType, target));
            }
            std::string reward = sheet::TextOrEmpty(&row, "reward");
            auto pair = sheet::SplitPair(reward);
            // Quests accept only the resource form, unlike the shop, whose cells may hold any kind
            // known to RewardCode.
            if (!pair || pair->first != "resource")
                Add("quest", id, "reward", fmt::format("\"{}\" is not resource_ and a resource id", reward));
            else
                Resource("quest", id, "reward", tool::ToInt(pair->second));
            Sprite("quest", id, "id", "new/icon/quest/" + std::to_string(id));
            Sprite("quest", id, "id", "icon/quest/" + std::to_string(id));
        }
    }

    void Enhance() {
        for (const auto& [id, row] : json_enhance::data) {
            TextId("enhance", id, "label_name_id", tool::ToInt(sheet::TextOrEmpty(&row, "name_id")));
            TextId("enhance", id, "label_desc_id", tool::ToInt(sheet::TextOrEmpty(&row, "desc_id")));
        }
    }

    void Shop() {
        for (const auto& [id, row] : json_shop::data) {
            TextId("shop", id, "label_name_id", tool::ToInt(sheet::TextOrEmpty(&row, "name_id")));
            TextId("shop", id, "label_desc_id", tool::ToInt(sheet::TextOrEmpty(&row, "desc_id")));
            // Each reward cell may be blank; a filled one is checked and reported under its own
            // column.
            for (std::string_view column : {"reward", "reward_1", "reward_2"}) {
                std::string code = sheet::TextOrEmpty(&row, column);
                if (!code.empty()) RewardCode("shop", id, column, code);
            }
        }
    }

    void Tutorial() {
        for (const auto& [id, row] : json_tutorial::data) {
            TextId("tutorial", id, "label_desc_id", tool::ToInt(sheet::TextOrEmpty(&row, "desc_id")));
            std::string next = sheet::TextOrEmpty(&row, "next");
            // A blank cell and "end" name no following step. Any other text is read as a step id,
            // which may lie before or after this one.
            if (!next.empty() && next != "end" && !json_tutorial::data.contains(tool::ToInt(next)))
                Add("tutorial", id, "next", fmt::format("no step {}", next));
        }
    }

    void Resources() {
        // These three keys are tied to fixed ids. A missing key and a key with another id give the
        // same finding, on the array because there may be no row to point at.
        const std::pair<int, const char*> fixed[] = {{0, "diamond"}, {1, "gem"}, {2, "stone_energy"}};
        for (const auto& [fixedId, key] : fixed) {
            auto it = json_resource::ids_byKey.find(key);
            if (it == json_resource::ids_byKey.end() || it->second != fixedId)
                AddArray("resource", fmt::format("the key \"{}\" must be resource {}", key, fixedId));
        }
        for (const auto& [id, row] : json_resource::data) {
            TextId("resource", id, "label_name_id", Int(row, "name_id"));
            TextId("resource", id, "label_desc_id", Int(row, "desc_id"));
            std::string result = sheet::TextOrEmpty(&row, "fusion_result");
            // The fusion result is a resource key, not an id, so it is looked up in ids_byKey.
            if (!result.empty() && !json_resource::ids_byKey.contains(result))
                Add("resource", id, "fusion_result", fmt::format("no resource key \"{}\"", result));
            std::string key = sheet::TextOrEmpty(&row, "key");
            // Either the small icon or the full one is enough; a finding appears only when both
            // are absent.
            SpriteEither("resource", id, "key", "new/icon/resource/" + key + "_small",
                         "new/icon/resource/" + key);
        }
    }

    void MagicStones() {
        static const std::set<std::string, std::less<>> kAttributes = {"fire",   "ice",   "air",
                                                                       "nature", "light", "spirit"};
        for (const auto& [id, row] : json_magicstone::data) {
            TextId("magicstone", id, "label_name_id", Int(row, "name_id"));
            TextId("magicstone", id, "attribute_name_id",
                   tool::ToInt(sheet::TextOrEmpty(&row, "attribute_name_id")));
            std::string attribute = sheet::TextOrEmpty(&row, "attribute");
            // The comparison is exact, so a blank attribute or one with capital letters is
            // reported.
            if (!kAttributes.contains(attribute))
                Add("magicstone", id, "attribute", fmt::format("\"{}\" is no attribute slot", attribute));
            for (int g = 1; g <= 6; ++g) {
                std::string column = sheet::GradeKey(g);
                std::string cell = sheet::TextOrEmpty(&row, column);
                // Grades may be left blank here, as with totems.
                if (cell.empty()) continue;
                auto pair = PairCell("magicstone", id, row, column);
                // The id is looked up only when the cell mentions "upgrade"; other pairs need just
                // the right form.
                if (pair && cell.find("upgrade") != std::string::npos)
                    UpgradeRow("magicstone", id, column, pair->second);
            }
            Sprite("magicstone", id, "id", "new/icon/magicstone/" + std::to_string(id));
        }
    }

    // The checker owns neither the sheet, the assets nor the result list, so all three must
    // outlive it.
    const SheetDocument& data_;
    const Assets& assets_;
    std::vector<Finding>& out_;
    // array -> row id -> (index, used)
    std::unordered_map<std::string, std::unordered_map<int, std::pair<int, bool>>> rowIndexes_;
};

}  // namespace

std::string ToString(const Finding& f) {
    // A finding without a sheet, such as a logged error or a layout problem, carries its place in
    // the message itself.
    if (f.sheet.empty()) return f.message;
    std::string where = f.sheet + "/" + f.array;
    // A finding on row 4 reads like "data/shop row 4 (id 12), column "reward": ..."; the index is
    // printed as stored, counted from 0.
    if (f.row >= 0) where += fmt::format(" row {} (id {})", f.row, f.id);
    if (!f.column.empty()) where += fmt::format(", column \"{}\"", f.column);
    return where + ": " + f.message;
}

Assets AssetsFolder(const fs::path& root) {
    // The names are read once and held in shared sets, so copies of the returned functions use the
    // same sets and keep them alive. Files added later are not seen. The lookup compares letter
    // case exactly, even where the file system does not.
    auto pictures = std::make_shared<std::set<std::string>>(Names(root / "sprites", ".png"));
    auto templates = std::make_shared<std::set<std::string>>(Names(root / "templates", ".json"));
    return {
        [pictures](std::string_view name) {
            return engine::assets::IsValidName(name) && pictures->contains(std::string(name));
        },
        [templates](std::string_view name) {
            return engine::assets::IsValidName(name) && templates->contains(std::string(name));
        },
        LayoutSprites(root),
    };
}

std::vector<SpriteUse> LayoutSprites(const fs::path& root) {
    // Gathers the sprite names used by scene and template files, each with the file that uses it.
    // A name appears once per file but again for each further file, so a missing picture is
    // reported everywhere it is needed.
    std::vector<SpriteUse> uses;
    for (const char* folder : {"scene", "templates"}) {
        std::vector<std::string> files;
        for (const std::string& name : Names(root / folder, ".json")) files.push_back(name);
        for (const std::string& name : files) {
            const std::string file = std::string(folder) + "/" + name + ".json";
            std::ifstream in(root / file, std::ios::binary);
            // The last argument turns parse exceptions off. Broken JSON, or a file that cannot be
            // opened, then gives a discarded value instead of ending the whole walk.
            nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
            if (j.is_discarded()) {
                uses.push_back({"", file});  // reported as unreadable by the check
                continue;
            }
            std::set<std::string> seen;
            // Values that are not strings are ignored, and the set lets only the first use of a
            // name in this file through.
            auto add = [&](const nlohmann::json& v) {
                if (v.is_string() && seen.insert(v.get<std::string>()).second)
                    uses.push_back({v.get<std::string>(), file});
            };
            // An explicit stack replaces recursion, so deep nesting cannot exhaust the call stack.
            // Its pointers lead into j, which must stay unchanged during the walk.
            std::vector<const nlohmann::json*> stack{&j};
            while (!stack.empty()) {
                const nlohmann::json* n = stack.back();
                stack.pop_back();
                if (n->is_array()) {
                    // Pushed in reverse, so that the first element is taken off first and array
                    // entries are visited in file order.
                    for (auto it = n->rbegin(); it != n->rend(); ++it) stack.push_back(&*it);
                } else if (n->is_object()) {
                    for (auto it = n->begin(); it != n->end(); ++it) {
                        // The values of these keys are taken as names and not searched further. A
                        // "frames" value that is no array goes onto the stack like any other key.
                        if (it.key() == "sprite" || it.key() == "material")
                            add(it.value());
                        else if (it.key() == "frames" && it.value().is_array())
                            for (const auto& f : it.value()) add(f);
                        else
                            stack.push_back(&it.value());
                    }
                }
            }
        }
    }
    return uses;
}

bool ReadSheetFolder(const fs::path& folder, json::Sheets& sheets, std::string& missing) {
    // The language and data files carry the configured version in front: version 12 would read
    // "12_language.json" and "12_data.json". The notice file has no version.
    const std::string version = std::to_string(config_system::version_sheet);
    const std::pair<std::string_view, std::string> files[] = {{json::kLanguage, version + "_language.json"},
                                                              {json::kData, version + "_data.json"},
                                                              {json::kNotice, "notice.json"}};
    sheets.clear();
    for (const auto& [key, name] : files) {
        std::ifstream in(folder / name, std::ios::binary);
        if (!in) {
            // Stops at the first file that cannot be opened. The sheets read before it stay in the
            // list, so callers must not use the list after false.
            missing = (folder / name).string();
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        sheets.emplace_back(key, text.str());
    }
    return true;
}

std::vector<Finding> Check(const json::Sheets& sheets, const Assets& assets) {
    std::vector<Finding> findings;
    // Parsing reports its errors through the log, so a listener turns them into findings. It holds
    // a reference to the local list and has to be removed before either return.
    int listener = engine::AddLogListener([&](const engine::LogLine& line) {
        if (line.level == engine::LogLevel::Error) findings.push_back({"", "", -1, "", "", line.text});
    });
    bool loaded = json::ParsingSheets(sheets);
    engine::RemoveLogListener(listener);
    // The tables may be only partly filled after a failed load, and checking them would report
    // references that are broken only for that reason.
    if (!loaded) {
        findings.push_back(
            {"", "", -1, "", "", "loading stopped at a sheet error; the rest was not checked"});
        return findings;
    }
    std::string dataText;
    for (const auto& [key, text] : sheets)
        if (key == json::kData) dataText = text;
    // This second reading gives the checker the row positions, which it needs for its messages.
    SheetDocument data(json::kData, dataText);
    Checker(data, assets, findings).Run();
    // Layout sprites are checked last and do not depend on the sheets; their findings name the
    // layout file instead of a row.
    for (const SpriteUse& use : assets.layoutSprites) {
        if (use.name.empty())
            findings.push_back({"", "", -1, "", "", use.file + ": not valid JSON"});
        else if (!assets.hasSprite(use.name))
            findings.push_back(
                {"", "", -1, "", "", fmt::format("{}: no picture for sprite \"{}\"", use.file, use.name)});
    }
    return findings;
}

}  // namespace qm::content_check
