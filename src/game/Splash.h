#pragma once

#include "engine/Component.h"

// The splash on the scene object "splash": when it is created it shows its panel, hides the
// panels that must not show during start-up, starts the start-up chain and fits the canvas to
// the screen. Its child "progress/bar" is the progress bar the chain fills.
namespace qm {

class Splash : public engine::Component {
  public:
    void Awake() override;
};

// Reloads the scene 0.5 s of game time after it starts. Nothing adds it; it works where the
// scene layout places it.
class reset : public engine::Component {
  public:
    void Start() override;
    static void LoadScene();
};

}  // namespace qm
