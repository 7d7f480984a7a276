/*
 * Finds the fill image of a bar and switches the bar on or off from the fraction it is given.
 */
#include "battle/Progress_bar.h"

#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "playerdata/userData.h"

namespace qm::Progress_bar {

engine::ui::Image* Fill_of(engine::GameObject& bar) {
    engine::GameObject* fill = engine::Get(bar, "bar");
    return fill ? fill->GetComponent<engine::ui::Image>() : nullptr;
}

void Show(engine::GameObject* shown, engine::ui::Image* fill, float amount) {
    if (!shown) return;
    if (amount >= 1) {
        shown->SetActive(false);
        return;
    }
    // Tested after the hiding above, so a bar that fills up still disappears with the setting off.
    if (!userData::is_progressBar()) return;
    shown->SetActive(true);
    if (fill) fill->SetFillAmount(amount);
}

}  // namespace qm::Progress_bar
