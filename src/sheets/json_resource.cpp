/*
 * Loads resources and indexes them by key, by type and by a word in the key. During a load, admit
 * checks a row's key against ids_byKey, and index enters the accepted row there and in the id
 * lists, so the two callbacks depend on each other. Accessors by id read the rows, while id and
 * resource_keys_all read only ids_byKey. New clears the rows alone, so those two still answer
 * afterwards.
 */
#include "sheets/json_resource.h"

#include <fmt/format.h>

#include "core/tool.h"
#include "engine/Log.h"
#include "sheets/json.h"

namespace qm::json_resource {
namespace {

constexpr std::string_view kTable = "json_resource";
using sheet::Read;
constexpr sheet::Column kColumns[] = {
    {"id", "id", Read::SheetInt},
    {"fusion_price", "fusion_price", Read::SheetInt},
    {"result_amount", "result_amount", Read::SheetInt},
    {"fusion_result", "fusion_result", Read::Text},
    {"type", "type", Read::Text},
    {"key", "key", Read::Text},
    {"reward_item_id", "reward_item_id", Read::Text},
    {"reward_type", "reward_type", Read::Text},
    {"label_name_id", "name_id", Read::WholeNumber},
    {"label_desc_id", "desc_id", Read::WholeNumber},
};

constexpr sheet::Table<sheet_row> kRows{data, kTable};

// Each key is read from its row, not from ids_byKey, so the result follows ids in order and length
// but needs the rows to be loaded.
std::vector<std::string> Keys(const std::vector<int>& ids) {
    std::vector<std::string> keys;
    for (int i : ids) keys.push_back(key(i));
    return keys;
}

std::string Join(const std::vector<int>& ids) {
    std::string out;
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? ", " : "") + std::to_string(ids[i]);
    return out;
}

}  // namespace

bool Load(SheetArray& rows) {
    sheet::LoadRule rule{.duplicatedLine = sheet::kDuplicated};
    int keyColumn = rows.Column("key");
    auto admit = [&](size_t i, const SheetRow& row, int) {
        const std::string_view* key = row.Get(keyColumn);
        if (!key) {
            rows.Fault(i, "a used row without \"key\"; loading stops");
            return false;
        }
        // Keys must be unique for id to work: emplace in index keeps the first id, so a second
        // resource with the same key could not be found by it.
        if (ids_byKey.contains(std::string(*key))) {
            rows.Fault(i, fmt::format("the key \"{}\" of an earlier row; loading stops", *key));
            return false;
        }
        return true;
    };
    auto index = [](int id, const sheet_row& record, const SheetRow&) {
        std::string type = sheet::TextOrEmpty(&record, "type");
        std::string key = sheet::TextOrEmpty(&record, "key");
        // The tests are independent: type "box" with key "powder_box" enters both box_ids and
        // powder_ids, and a type outside the four enters no type list.
        if (type == "material") material_ids.push_back(id);
        if (type == "box") box_ids.push_back(id);
        if (type == "item") item_ids.push_back(id);
        if (type == "resource") resource_ids.push_back(id);
        if (key.find("powder") != std::string::npos) powder_ids.push_back(id);
        ids_byKey.emplace(key, id);
    };
    // A failed load returns without the box line; what index entered so far stays until Clear.
    if (!sheet::LoadTable(rows, data, kColumns, rule, {sheet::LoadReport::Form::Complete, "resource"}, admit,
                          index))
        return false;
    tool::tshow(fmt::format("BOX IDS COUNT : {} | {}", box_ids.size(), Join(box_ids)));
    return true;
}

std::string name(int id) {
    return kRows.Label(id, "name_id");
}
std::string desc(int id) {
    return kRows.Label(id, "desc_id");
}
int id(std::string_view key) {
    auto it = ids_byKey.find(std::string(key));
    if (it == ids_byKey.end()) {
        engine::LogError(fmt::format("json_resource: no resource key \"{}\"", key));
        // Callers must test for -1, not for 0, which is the id of "diamond".
        return -1;
    }
    return it->second;
}
std::string key(int id) {
    return kRows.Text(id, "key");
}
std::string type(int id) {
    return kRows.Text(id, "type");
}
std::string reward_type(int id) {
    return kRows.Text(id, "reward_type");
}
bool isAbleToFusion(int id) {
    return !fusion_result(id).empty();
}
std::string fusion_result(int id) {
    return kRows.Text(id, "fusion_result");
}
int fusion_price(int id) {
    return kRows.Int(id, "fusion_price");
}
int result_amount(int id) {
    return kRows.Int(id, "result_amount");
}
std::vector<std::string> resource_keys_all() {
    std::vector<std::string> keys;
    for (const auto& [k, v] : ids_byKey) keys.push_back(k);
    return keys;
}
std::vector<std::string> item_keys() {
    return Keys(item_ids);
}
std::vector<std::string> material_keys() {
    return Keys(material_ids);
}
std::vector<std::string> box_keys() {
    return Keys(box_ids);
}
void New() {
    data.clear();
}

// The key index must go together with the rows: a key left in ids_byKey would make admit refuse
// the same row at the next load.
void Clear() {
    data.clear();
    ids_byKey.clear();
    material_ids.clear();
    box_ids.clear();
    item_ids.clear();
    resource_ids.clear();
    powder_ids.clear();
}

}  // namespace qm::json_resource
