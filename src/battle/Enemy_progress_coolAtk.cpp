/*
 * Builds a cooldown bar from a template, sets its fill through Progress_bar and moves it to the
 * enemy's screen point frame by frame. Init runs first; if it finds no layer or template,
 * objCoolAtk stays unset and Update returns early.
 */
#include "battle/Enemy_progress_coolAtk.h"

#include "battle/Enemy.h"
#include "battle/Enemy_progress_hp.h"
#include "battle/Progress_bar.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "playerdata/userData.h"

namespace qm {

void Enemy_progress_coolAtk::Init(Enemy& enemy_) {
    enemy = enemy_;
    pos_coolAtk_ = engine::Find(enemy_.gameObject(), "pos_coolAtk");
    engine::GameObject* layer = Enemy_progress_hp::Layer();
    if (!layer) return;
    // An enemy without the anchor child carries the bar at its own position.
    engine::GameObject& anchor = pos_coolAtk_ ? *pos_coolAtk_ : enemy_.gameObject();
    engine::GameObject* obj =
        engine::Instantiate("new/fx/progress_coolAtk", layer, Enemy_progress_hp::ScreenPoint(anchor));
    if (!obj) return;
    obj->SetLocalScale(v::one);
    objCoolAtk = obj;
    imgCoolAtk_bar = Progress_bar::Fill_of(*obj);
    if (imgCoolAtk_bar) imgCoolAtk_bar->SetFillAmount(0);
    obj->SetActive(userData::is_progressBar());
    SetUI_bar(0);
}

void Enemy_progress_coolAtk::SetUI_bar(float amount) {
    Progress_bar::Show(objCoolAtk.Get(), imgCoolAtk_bar.Get(), amount);
}

void Enemy_progress_coolAtk::Update() {
    // While the setting is off the bar is not moved; it catches up at the first Update after it is
    // on again.
    if (!userData::is_progressBar() || !objCoolAtk || !enemy) return;
    engine::GameObject& anchor = pos_coolAtk_ ? *pos_coolAtk_ : enemy->gameObject();
    objCoolAtk->SetPosition(Enemy_progress_hp::ScreenPoint(anchor));
}

void Enemy_progress_coolAtk::OnDestroy() {
    // The bar sits under the interface layer, not under the enemy, so it would stay on screen
    // without this.
    if (objCoolAtk) engine::Destroy(*objCoolAtk);
}

}  // namespace qm
