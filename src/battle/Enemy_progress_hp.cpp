/*
 * Creates a floating bar, keeps it over the enemy on screen and switches its fill and status
 * icons. The Show methods all go through Show_icon, which records the name in buff_names and then
 * sets the matching child under "effect". Layer and ScreenPoint are static because the cooldown
 * bar uses them too.
 */
#include "battle/Enemy_progress_hp.h"

#include <algorithm>

#include "battle/Enemy.h"
#include "battle/Kept_child.h"
#include "battle/Progress_bar.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "playerdata/userData.h"

namespace qm {

engine::GameObject* Enemy_progress_hp::Layer() {
    engine::GameObject* ui = v::trUI_new();
    return ui ? engine::Get(*ui, "fx_layer") : nullptr;
}

engine::Vec3 Enemy_progress_hp::ScreenPoint(engine::Vec3 world) {
    if (engine::render::Camera* cam = engine::render::Camera::main()) {
        engine::Vec3 s = cam->WorldToScreenPoint(world);
        // The screen point's depth is dropped, so the distance from the camera does not shift the
        // bar within the interface layer.
        return {s.x, s.y, 0};
    }
    return {world.x, world.y, 0};
}

engine::GameObject* Enemy_progress_hp::Number_anchor() {
    return Kept_child(gameObject(), "pos_hp", numberAnchor_);
}

void Enemy_progress_hp::Init(Enemy& enemy_) {
    enemy = enemy_;
    // Without its anchor the bar floats at the enemy itself.
    pos_hp_ = engine::Find(enemy_.gameObject(), "pos_hp");
    engine::GameObject* layer = Layer();
    if (!layer) return;
    engine::Vec3 at = pos_hp_ ? ScreenPoint(*pos_hp_) : ScreenPoint(enemy_.gameObject());
    engine::GameObject* obj = engine::Instantiate("new/fx/progress_hp", layer, at);
    if (!obj) return;
    obj->SetLocalScale(v::one);
    objHp = obj;
    // The bar is a child beside the icons, so it can be hidden on its own, as at full hit points,
    // while an icon stays visible.
    tr_progress = engine::Get(*obj, "effect/progress");
    if (tr_progress) imgHp_bar = Progress_bar::Fill_of(*tr_progress);
    for (const char* icon : {"effect/slow", "effect/stun", "effect/cloaking", "effect/resist_cloaking"})
        if (engine::GameObject* o = engine::Get(*obj, icon)) o->SetActive(false);
    if (tr_progress) tr_progress->SetActive(userData::is_progressBar());
    SetUI_bar(1);
}

void Enemy_progress_hp::SetUI_bar(float amount) {
    Progress_bar::Show(tr_progress.Get(), imgHp_bar.Get(), amount);
}

void Enemy_progress_hp::Show_icon(std::string_view name, bool b) {
    // A name is held at most once: showing "slow" twice adds one entry, and a single hide removes
    // it. Holders are not counted, so a caller with several buffs of one kind must hide the icon
    // only when the last of them ends.
    auto it = std::find(buff_names.begin(), buff_names.end(), name);
    if (b && it == buff_names.end()) buff_names.emplace_back(name);
    if (!b && it != buff_names.end()) buff_names.erase(it);
    // The name is recorded by now, even when there is no object to show the icon on.
    if (!objHp) return;
    if (engine::GameObject* icon = engine::Get(*objHp, "effect/" + std::string(name)))
        icon->SetActive(b && userData::is_progressBar());
}

void Enemy_progress_hp::Show_buffSlow(bool b) {
    tool::tshow(std::string("SHOW BUFF SLOW : ") + (b ? "true" : "false"));
    Show_icon("slow", b);
}

void Enemy_progress_hp::Show_buffStun(bool b) {
    Show_icon("stun", b);
}

void Enemy_progress_hp::Show_cloaking(bool b) {
    Show_icon("cloaking", b);
}

void Enemy_progress_hp::Show_resist_cloaking(bool b) {
    Show_icon("resist_cloaking", b);
}

void Enemy_progress_hp::Update() {
    if (!userData::is_progressBar() || !objHp || !enemy) return;
    objHp->SetPosition(pos_hp_ ? ScreenPoint(*pos_hp_) : ScreenPoint(enemy->gameObject()));
}

void Enemy_progress_hp::OnDestroy() {
    buff_names.clear();
    // The floating object hangs under the interface layer, so it would not go with the enemy's own
    // object.
    if (objHp) engine::Destroy(*objHp);
}

}  // namespace qm
