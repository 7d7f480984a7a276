#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

// The floating damage numbers of the battle ("new/fx/tDamage*"): each shows one hit for 1.5 s of
// game time. A number whose time is up is hidden and kept under its layer, and the next hit that
// asks for the same template under the same layer shows it again instead of instantiating a new
// one: active, last among its siblings, at the new place with scale 1 and the new text, for a full
// 1.5 s. A hidden number is named "pooled", so lookups of "tDamage" meet only the shown ones.
namespace qm::Damage_number {

inline constexpr double kSeconds = 1.5;
inline constexpr std::string_view kHiddenName = "pooled";

// Shows `damage` (rounded to a whole number) under `layer` at the interface point `at`, from the
// template at `path`; nothing when the template is missing.
void Show(std::string_view path, engine::GameObject& layer, engine::Vec3 at, float damage);

}  // namespace qm::Damage_number

namespace qm {

// The numbers shown in one frame. It is destroyed kSeconds of game time after that frame, in the
// engine's end-of-frame destroy pass where a timed destroy of the numbers themselves would have
// run, and hides them then; when its host goes with the scene, it hides nothing.
class Damage_number_batch : public engine::Component {
  public:
    void OnDestroy() override;

    double due = 0;  // game time at which it goes
    struct Shown {
        engine::Ref<engine::GameObject> number;
        int path = 0;  // the template, as the pools number it
    };
    std::vector<Shown> numbers;
};

}  // namespace qm
