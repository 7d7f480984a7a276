/*
 * Fills and shows one popup that describes a resource, taking every text from the resource table.
 * Each entry point first goes through SetUp, which binds the panel once and then hands back the
 * same one. Show raises the panel and passes the key to SetUI, which picks the description's
 * placeholders by the resource's type.
 */
#include "lobby/Dialog_infoMaterial.h"

#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "lobby/Info_popup.h"
#include "lobby/Shop_ui.h"
#include "sheets/json_resource.h"

namespace qm::Dialog_infoMaterial {
namespace {

using ui_path::Replace;

engine::Ref<engine::GameObject> panel;
const engine::StartValues startValues{panel};

// Any entry point may be the first to bind the panel, so each one must accept null, which means
// the layout lacks it.
engine::GameObject* SetUp() {
    return Info_popup::Bind(panel, v::trUI_new, "window/dialog_materialInfo", Press_close);
}

}  // namespace

engine::GameObject* tr() {
    return SetUp();
}

void Show(const std::string& key) {
    engine::GameObject* p = SetUp();
    if (!p) return;
    Info_popup::Raise(*p);
    SetUI(key);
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

// Icon and title are written for every type. A type other than the three below leaves the
// description label with its earlier text.
void SetUI(const std::string& key) {
    engine::GameObject* p = SetUp();
    if (!p) return;
    const int id = json_resource::id(key);
    const std::string type = json_resource::type(id);
    const std::string name = json_resource::name(id);
    std::string desc = json_resource::desc(id);
    tool::tshow("ITEM ID : " + std::to_string(id) + " | DESC : " + desc);
    Shop_ui::SetSprite(engine::Get(*p, "layout/detail/icon/sprite"), "new/icon/resource/" + key);
    ui_path::SetText(p, "layout/title/t", name);
    if (type == "resource") {
        ui_path::SetText(p, "layout/detail/t", desc);
    } else if (type == "material") {
        const std::string before = tool::Set_yellow(tool::StrN(json_resource::fusion_price(id)));
        const std::string after = tool::Set_yellow(tool::StrN(json_resource::result_amount(id)));
        const std::string result = json_resource::fusion_result(id);
        tool::tshow("FUSION RESULT : " + result);
        // Without a fusion result there is no name to look up, so the description is shown as it
        // stands. The same holds when it lacks "{count_before}", even if it has the other
        // placeholders.
        if (!result.empty() && desc.find("{count_before}") != std::string::npos) {
            desc = Replace(desc, "{count_before}", before);
            desc = Replace(desc, "{count_after}", after);
            desc = Replace(desc, "{name}", json_resource::name(json_resource::id(result)));
        }
        ui_path::SetText(p, "layout/detail/t", desc);
    } else if (type == "item") {
        // Item keys read kind "_" grade; the grade part ends at a further "_".
        std::string grade;
        // For a key such as "kind_rare_2", at is 4 and the next "_" is at 9, so 9 - 4 - 1 = 4
        // characters give "rare". With no second "_" the length becomes huge and substr stops at
        // the end of the key. With no "_" at all the grade stays empty.
        if (size_t at = key.find('_'); at != std::string::npos)
            grade = key.substr(at + 1, key.find('_', at + 1) - at - 1);
        desc = Replace(desc, "{count}", tool::Set_yellow("1"));
        desc = Replace(desc, "{name}", name);
        desc = Replace(desc, "{grade}", grade);
        ui_path::SetText(p, "layout/detail/t", desc);
    }
}

}  // namespace qm::Dialog_infoMaterial
