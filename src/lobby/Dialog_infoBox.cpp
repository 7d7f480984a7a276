/*
 * Explains what a box can give: a description, the chance of each grade, the share of a single
 * item and, for gem boxes, the range of the amount. Show stores the origin and the item id, then
 * awaits SetUI, which may wait for the held count before it fills the four sections from the box
 * key. The origin decides whether the open button can appear and whether pressing it does
 * anything. The label helpers work on the shared panel, so the set-up must have succeeded before
 * they are used.
 */
#include "lobby/Dialog_infoBox.h"

#include <charconv>
#include <optional>
#include <vector>

#include "core/configs.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "economy/Resource.h"
#include "engine/Ref.h"
#include "engine/Statics.h"
#include "lobby/Info_popup.h"
#include "lobby/Lobby_inventory_boxes.h"
#include "lobby/Shop_ui.h"
#include "playerdata/userData.h"
#include "sheets/json.h"
#include "sheets/json_artifact.h"
#include "sheets/json_magicstone.h"
#include "sheets/json_part.h"
#include "sheets/json_resource.h"
#include "sheets/json_unit.h"

namespace qm::Dialog_infoBox {
namespace {

using ui_path::Replace;

engine::Ref<engine::GameObject> panel;
const engine::StartValues startValues{panel};

engine::GameObject* SetUp() {
    return Info_popup::Bind(
        panel, v::trUI_new, "window/dialog_boxInfo", Press_close,
        [](engine::GameObject& p) { Shop_ui::OnClick(engine::Get(p, "layout/btns/btn_open"), Press_open); });
}

// Plain substring test, so one word covers a whole family of box keys or reward types.
bool Has(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

std::string Yellow(const std::string& text) {
    return tool::Set_yellow(text);
}

void Label(const std::string& path, const std::string& text) {
    ui_path::SetText(panel.Get(), path, text);
}

void Shown(const std::string& path, bool shown) {
    ui_path::SetShown(panel.Get(), path, shown);
}

// Keys are compared whole; a box not named here, such as an artifact box, gets the default grade
// chances.
const std::vector<float>& Chances(const std::string& key) {
    if (key == "box_magicstone") return config_chances::box_magicstone();
    if (key == "box_magicstone_special") return config_chances::box_magicstone_special();
    if (key == "box_part") return config_chances::box_part();
    if (key == "box_part_special") return config_chances::box_part_special();
    if (key == "box_unit") return config_chances::box_unit();
    return config_chances::gradeDefault();
}

// The number of owned items of a category; nothing when the owned items have no such entry.
std::optional<int> Owned(const std::string& category) {
    auto it = userData::data_myItems.find(category);
    // No entry is kept apart from an empty one: SetUI_type counts unowned items only when the
    // entry exists.
    if (it == userData::data_myItems.end()) return std::nullopt;
    return static_cast<int>(it->second.size());
}

// A float in its shortest plain (fixed-point) text.
std::string ShortestFloat(float value) {
    char buffer[64];
    // Without a precision, to_chars writes the fewest digits that read back as the same float, so
    // 12.5 stays "12.5". The end pointer bounds the string because no terminator is written.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buffer, end) : tool::StrF4(value);
}

}  // namespace

engine::GameObject* tr() {
    return SetUp();
}

engine::Task<void> Show(std::string box_key, std::string _from) {
    engine::GameObject* p = SetUp();
    if (!p) co_return;
    Info_popup::Raise(*p);
    // Both values are set before SetUI starts: it reads the origin to decide on the open button,
    // and Press_open later reads the origin and the id.
    from = std::move(_from);
    selected_item_id = json_resource::id(box_key);
    engine::Task<void> ui = SetUI(std::move(box_key));
    co_await std::move(ui);
}

void Hide() {
    if (engine::GameObject* p = SetUp()) tool::HideLayout(*p);
}

bool isShow() {
    engine::GameObject* p = SetUp();
    return p && p->activeSelf();
}

void Press_close() {
    Hide();
}

void Press_open() {
    // Any other origin makes the press do nothing. The opening is started without waiting, and the
    // dialog is not hidden here.
    if (from == "inventory") Lobby_inventory_boxes::Process_openBox(selected_item_id).Detach();
}

engine::Task<void> SetUI(std::string box_key) {
    if (!SetUp()) co_return;
    if (from != "inventory") {
        Shown("layout/btns/btn_open", false);
    } else {
        engine::Task<std::optional<int>> read = Resource::getValue(box_key);
        std::optional<int> held = co_await std::move(read);
        // The panel is tested again because it may have gone during the wait, and the code below
        // dereferences it.
        if (!panel) co_return;
        // An unreadable count is treated like zero: the button stays hidden.
        Shown("layout/btns/btn_open", held && *held > 0);
    }
    const int id = json_resource::id(box_key);
    Label("layout/btns/btn_open/t", json::strUI(264));
    Label("layout/info/t_name", json_resource::name(id));
    Shop_ui::SetSprite(engine::Get(*panel, "layout/detail/icon/sprite"), "new/icon/resource/" + box_key);
    const int result_amount = json_resource::result_amount(id);
    SetUI_desc(box_key, result_amount);
    SetUI_grade(box_key);
    SetUI_type(box_key);
    SetUI_range(box_key, result_amount);
}

void SetUI_desc(const std::string& box_key, int result_amount) {
    const int id = json_resource::id(box_key);
    std::string text;
    // Gem boxes pay between half and one and a half times the base amount: a base of 100 puts 50
    // and 150 into the text.
    if (Has(box_key, "gem")) {
        text = Replace(json_resource::desc(id), "##", Yellow(tool::StrF1(result_amount * 0.5)));
        text = Replace(text, "$$", Yellow(tool::StrF1(result_amount * 1.5)));
    } else if (box_key == "box_part_special" || box_key == "box_magicstone_special") {
        text = Replace(json_resource::desc(id), "{grade}", Yellow(json::strUI(9001)));
        text = Replace(text, "{name}", Yellow(json::strUI(box_key == "box_part_special" ? 7080 : 24)));
        text = Replace(text, "{count}", Yellow(tool::StrN(result_amount)));
    } else {
        const std::string type = json_resource::reward_type(id);
        int nameId = -1;
        // The first match wins, so a type containing both "artifact" and "powder" is named as an
        // artifact. With no match the text stays empty, which clears what the previous box left in
        // the label.
        if (type == "unit")
            nameId = 7021;
        else if (Has(type, "lifetower"))
            nameId = 16;
        else if (Has(type, "part"))
            nameId = 7080;
        else if (Has(type, "magicstone"))
            nameId = 24;
        else if (Has(type, "artifact"))
            nameId = 4020;
        else if (Has(type, "powder"))
            nameId = 282;
        if (nameId >= 0) text = Replace(json::strUI(123), "{name}", Yellow(json::strUI(nameId)));
    }
    Label("layout/detail/t", text);
}

void SetUI_grade(const std::string& box_key) {
    const bool gem = Has(box_key, "gem");
    Shown("layout/info/grade", !gem);
    if (!gem) {
        const std::vector<float>& chances = Chances(box_key);
        // The layout has seven rows, grades 0 to 6. A chance list that is shorter leaves the
        // remaining grades at 0 percent instead of reading past its end.
        for (int g = 0; g <= 6; ++g) {
            const std::string row = "layout/info/grade/" + std::to_string(g);
            const float chance = g < static_cast<int>(chances.size()) ? chances[g] : 0.0f;
            Shop_ui::SetColor(engine::Get(*panel, row + "/icon"), tool::GetGradeColor(g));
            Label(row + "/t_name", tool::GetGradeName(g) + " : " +
                                       Yellow(tool::Trim_strFloatZero(tool::StrF2(chance * 100.0))) + "%");
        }
    }
    Label("layout/info/grade/tap_grade/t", json::strUI(202));
}

void SetUI_type(const std::string& box_key) {
    Label("layout/info/type/tap_type/t", json::strUI(278));
    const bool unit = Has(box_key, "unit");
    if (unit || Has(box_key, "lifetower")) {
        Shown("layout/info/type", true);
        const std::string category = unit ? "unit" : "lifetower";
        const int total =
            static_cast<int>(unit ? json_unit::ids_unit.size() : json_unit::ids_lifetower.size());
        const std::optional<int> held = Owned(category);
        const int owned = held.value_or(0);
        // Without an owned entry for the category the unowned count is 0, and the chance below
        // stays 0.
        const int unowned = held ? total - owned : 0;
        double chance = 0;
        // The draw is shown as an even pick among the owned items plus the unowned candidates: up
        // to two for units, one for life towers. With 8 units owned and 22 unowned the chance is 2
        // * 100 / 10 = 20; with one unowned and 29 owned it is 100 / 30.
        if (unit && unowned == 1) chance = 100.0 / (owned + 1);
        if (unit && unowned >= 2) chance = 2 * 100.0 / (owned + 2);
        if (!unit && unowned >= 1) chance = 100.0 / (owned + 1);
        std::string text = Replace(json::strUI(277), "{chance}", Yellow(tool::StrF4(chance)));
        const std::string unknown = !unit ? "1" : unowned <= 1 ? tool::StrN(unowned) : "2";
        text = Replace(text, "{count_unknown}", Yellow(unknown));
        text = Replace(text, "{count_own}", Yellow(tool::StrN(owned)));
        const std::string total_unknown =
            unowned <= 1 ? Yellow(tool::StrN(unowned)) + " / " + Yellow(tool::StrN(unowned)) : Yellow("2");
        text = Replace(text, "{count_unknown_total}", total_unknown);
        Label("layout/info/type/type/t", text);
        return;
    }
    int nameId = -1;
    size_t rows = 0;
    if (box_key == "box_part" || box_key == "box_part_special") {
        nameId = 7080, rows = json_part::data.size();
    } else if (box_key == "box_magicstone" || box_key == "box_magicstone_special") {
        nameId = 24, rows = json_magicstone::data.size();
    } else if (Has(box_key, "artifact")) {
        nameId = 4020, rows = json_artifact::data.size();
    } else if (Has(box_key, "powder")) {
        nameId = 282, rows = json_artifact::data.size();
    }
    // Hides the section for boxes of no listed kind, and also keeps the division below from
    // running with zero rows.
    const bool shown = nameId >= 0 && rows > 0;
    Shown("layout/info/type", shown);
    if (!shown) return;
    // Every row of the sheet gets the same share: 8 rows give 12.5 percent each.
    const std::string share = ShortestFloat(100.0f / static_cast<float>(rows));
    Label("layout/info/type/type/t",
          Replace(json::strUI(279), "{name}", Yellow(json::strUI(nameId))) + " : " + share + "%");
}

void SetUI_range(const std::string& box_key, int result_amount) {
    const bool gem = Has(box_key, "gem");
    Shown("layout/info/gem", gem);
    if (!gem) return;
    Label("layout/info/gem/tap_range/t", json::strUI(281));
    // The casts drop the fraction, so a base amount of 25 is shown as 12 ~ 37.
    const auto low = static_cast<int64_t>(result_amount * 0.5);
    const auto high = static_cast<int64_t>(result_amount * 1.5);
    Label("layout/info/gem/range/t", Yellow(tool::StrN(low)) + " ~ " + Yellow(tool::StrN(high)));
}

}  // namespace qm::Dialog_infoBox
