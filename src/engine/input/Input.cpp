/*
 * Forwards each poll to the InputSystem that is current at the moment of the call and keeps no
 * state of its own, so repeated polls agree until that system begins another frame or is replaced.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace engine::input {

bool Input::GetMouseButton(int button) {
    auto* s = InputSystem::Current();
    return button == 0 && s && s->pointerHeld();
}
bool Input::GetMouseButtonDown(int button) {
    auto* s = InputSystem::Current();
    return button == 0 && s && s->pointerPressedThisFrame();
}
bool Input::GetMouseButtonUp(int button) {
    auto* s = InputSystem::Current();
    return button == 0 && s && s->pointerReleasedThisFrame();
}
Vec3 Input::mousePosition() {
    auto* s = InputSystem::Current();
    return s ? Vec3(s->pointerPosition()) : Vec3{};
}
int Input::touchCount() {
    auto* s = InputSystem::Current();
    return s ? s->touchCount() : 0;
}
bool Input::GetKey(Key key) {
    auto* s = InputSystem::Current();
    return s && s->KeyHeld(key);
}
bool Input::GetKeyDown(Key key) {
    auto* s = InputSystem::Current();
    return s && s->KeyDownThisFrame(key);
}
bool Input::GetKeyUp(Key key) {
    auto* s = InputSystem::Current();
    return s && s->KeyUpThisFrame(key);
}
bool Input::anyKeyDown() {
    auto* s = InputSystem::Current();
    // A press of the primary pointer counts as well, while the auto-repeat of a key already held
    // does not.
    return s && s->AnyKeyDownThisFrame();
}
std::string Input::inputString() {
    auto* s = InputSystem::Current();
    return s ? s->typedText() : std::string();
}

}  // namespace engine::input
