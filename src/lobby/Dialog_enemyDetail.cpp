/*
 * Draws one enemy's sheet data into a panel that is found once and then reused. Show records the
 * id, runs the set-up, brings the panel to the front and calls SetUI, which reads the id back from
 * the shared enemy_id. The set-up has to come first because the label helper dereferences the
 * panel without testing it.
 */
#include "lobby/Dialog_enemyDetail.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/tool.h"
#include "core/v.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sheets/json.h"
#include "sheets/json_zombie.h"

namespace qm::Dialog_enemyDetail {
namespace {

engine::Ref<engine::GameObject> panel;
const engine::StartValues startValues{panel};

engine::GameObject* SetUp() {
    // A panel already found is returned as it is, so the listeners are not added a second time.
    // When the search fails nothing is kept and the next call searches again.
    if (panel) return panel.Get();
    engine::GameObject* root = v::trUI_new();
    panel = root ? engine::Get(*root, "window/dialog_enemyDetail") : nullptr;
    if (!panel) return nullptr;
    // Either button may be absent from the layout; the one that exists is still wired.
    for (const char* path : {"btn_close", "layout/btns/btn_close"})
        if (engine::GameObject* b = engine::Get(*panel, path))
            if (auto* button = b->GetComponent<engine::ui::Button>())
                button->onClick().AddListener(Press_close);
    // Hiding belongs to the set-up, so Show must finish SetUp before it calls ShowLayout, or the
    // first opening would be hidden again.
    tool::HideLayout(*panel);
    return panel.Get();
}

// Needs a panel that is already set. A missing object or one without a text component is skipped
// silently.
void Label(const char* path, std::string text) {
    engine::GameObject* o = engine::Get(*panel, path);
    if (auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr) tool::SetLabel(*t, std::move(text));
}

}  // namespace

engine::GameObject* tr() {
    return SetUp();
}

void Show(int enemyId) {
    enemy_id = enemyId;
    engine::GameObject* p = SetUp();
    if (!p) return;
    // The dialog comes after the windows in the layout's file order; it must lie over them.
    p->SetAsLastSibling();
    tool::ShowLayout(*p);
    SetUI();
}

void Hide() {
    if (engine::GameObject* p = SetUp()) tool::HideLayout(*p);
}

void Press_close() {
    Hide();
}

void SetUI() {
    if (!SetUp()) return;
    const int id = enemy_id;
    if (engine::GameObject* icon = engine::Get(*panel, "layout/icon/sprite"))
        if (auto* image = icon->GetComponent<engine::ui::Image>())
            image->SetSprite(std::string_view("new/icon/enemy/" + std::to_string(id)));
    Label("layout/info/t_name", json_zombie::name(id));
    Label("layout/info/t_desc", json_zombie::desc(id));
    const std::vector<std::string> skills = json_zombie::skills(id);
    // The whole skill entry must equal "fly"; a longer name that merely contains it does not
    // count. The result picks string 6007 for a flier and 6006 otherwise.
    const bool flies = std::find(skills.begin(), skills.end(), "fly") != skills.end();
    Label("layout/skill/fly/t_name", json::strUI(6005));
    Label("layout/skill/fly/t_value", tool::Set_yellow(json::strUI(flies ? 6007 : 6006)));
    Label("layout/desc/t", json::strUI(6000));
    Label("layout/skill/hp/t_name", json::strUI(217));
    Label("layout/skill/hp/t_value", tool::Set_yellow(json_zombie::desc_hp(id)));
    Label("layout/skill/move_speed/t_name", json::strUI(218));
    Label("layout/skill/move_speed/t_value", tool::Set_yellow(json_zombie::desc_move_speed(id)));
    const std::string resistance = json_zombie::desc_resistance(id);
    tool::tshow("---------------------------- desc resistance : " + resistance);
    if (engine::GameObject* row = engine::Get(*panel, "layout/skill/resistance")) {
        // Set in both directions because the panel is reused: an enemy without resistance hides
        // the row, and the next one with it brings the row back.
        row->SetActive(!resistance.empty());
        if (!resistance.empty()) Label("layout/skill/resistance/t_value", tool::Set_yellow(resistance));
    }
}

}  // namespace qm::Dialog_enemyDetail
