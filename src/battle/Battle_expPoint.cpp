/*
 * Turns experience into points and points into payments, and keeps the stones and the bar in step
 * with both. Init, Increase_exp and Decrease_expPoint change the counters in Battle and then call
 * SetUI, which binds the display through SetUp before it draws.
 */
#include "battle/Battle_expPoint.h"

#include <string>

#include <fmt/format.h>

#include "battle/Battle.h"
#include "battle/Battle_deck.h"
#include "battle/Battle_upgrade.h"
#include "battle/Tutorial.h"
#include "core/FillAmount_animator.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Image.h"

namespace qm::Battle_expPoint {

namespace {

constexpr int kStones = 10;
constexpr int kTutorialTopic = 20;

engine::Ref<engine::ui::Image> bar;
engine::Ref<engine::GameObject> stones[kStones];
bool bound = false;
const engine::StartValues startValues{bar, stones, bound};

// Finds the bar and the stones once (again after the display has been rebuilt) and hides
// the stones.
void SetUp() {
    // A bar that has become null forces a new search, which hides the stones again; in SetUI they
    // are relit right after.
    if (bound && bar) return;
    engine::GameObject* hud = v::trHud_ingame();
    if (!hud) return;
    bound = true;
    if (engine::GameObject* o = engine::Get(*hud, "top/exp_point/exp_bar"))
        bar = o->GetComponent<engine::ui::Image>();
    for (int i = 0; i < kStones; ++i) {
        stones[i] = engine::Get(*hud, fmt::format("top/exp_point/{}/color", i));
        if (stones[i]) stones[i]->SetActive(false);
    }
}

}  // namespace

engine::ui::Image* imgExp_bar() {
    SetUp();
    return bar.Get();
}

float exp_max() {
    // Each point held makes the next one dearer: 20 at no points, 80 at 3, 200 at 9.
    return 20.0f * static_cast<float>(Battle::exp_point) + 20.0f;
}

void Init() {
    SetUp();
    // Emptied before SetUI, which eases from the fill it finds.
    if (bar) bar->SetFillAmount(0);
    Battle::exp_point += 1;
    SetUI();
}

void SetUI() {
    SetUp();
    Battle::exp_max = exp_max();
    for (int i = 0; i < Battle::exp_point_max && i < kStones; ++i)
        if (stones[i]) stones[i]->SetActive(i < Battle::exp_point);
    if (bar) {
        if (engine::GameObject* host = v::trSystem()) {
            // Stopped before the new one is added, or two animators would write the same fill.
            if (auto* running = host->GetComponent<FillAmount_animator>()) running->Stop();
            host->AddComponent<FillAmount_animator>().Init(*bar, bar->fillAmount(), Battle::exp / exp_max());
        }
    }
    Tutorial::Show(kTutorialTopic);
}

void Increase_exp(float exp) {
    tool::tshow(fmt::format("exp + {} ({} / {}, points {})", exp, Battle::exp, exp_max(), Battle::exp_point));
    if (Battle::exp_point >= Battle::exp_point_max) return;
    Battle::exp += exp;
    // Taken before the point is added, as exp_max grows with it. With 2 points and 50 experience,
    // adding 15 makes 65 against 60 needed: the third point is given and 5 remain.
    const float needed = exp_max();
    if (Battle::exp >= needed) {
        Battle::exp -= needed;
        Battle::exp_point += 1;
    }
    SetUI();
    if (Battle_upgrade::isShow)
        Battle_upgrade::SetUI();
    else
        Battle_deck::RefreshUI_able_item();
}

void Decrease_expPoint(int price, const std::function<void(bool)>& callback) {
    if (Battle::exp_point < price) {
        if (callback) callback(false);
        return;
    }
    // Points are taken and redrawn before the callback, so the callback already sees the new
    // balance.
    Battle::exp_point -= price;
    SetUI();
    Battle_deck::RefreshUI_able_item();
    if (callback) callback(true);
}

}  // namespace qm::Battle_expPoint
