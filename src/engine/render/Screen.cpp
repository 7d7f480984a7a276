/*
 * Holds the picture size and optional safe area in one static State that all Screen calls reach
 * through S().
 */
#include "engine/render/Screen.h"

#include "engine/Statics.h"

namespace engine::render {
namespace {
struct State {
    int width = 540, height = 960;
    std::optional<Rect> safe;
};
State& S() {
    static State s;
    static const StartValues startValues{s};
    return s;
}
}  // namespace

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
Rect Screen::safeArea() {
    if (S().safe) return *S().safe;
    return {0, 0, static_cast<float>(S().width), static_cast<float>(S().height)};
}
void Screen::SetSize(int width, int height) {
    // Zero and negative sizes become 1, so SetSize(0, 600) stores 1 by 600.
    S().width = width > 0 ? width : 1;
    S().height = height > 0 ? height : 1;
}
void Screen::SetSafeArea(std::optional<Rect> area) {
    S().safe = area;
}

}  // namespace engine::render
