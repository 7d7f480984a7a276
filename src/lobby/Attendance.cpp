/*
 * Passes each show and hide to a single static window created on first use; showing also clears
 * the new flag.
 */
#include "lobby/Attendance.h"

#include "lobby/PlainWindow.h"

namespace qm::Attendance {
namespace {

PlainWindow& Window() {
    static PlainWindow window("window/attendance");
    return window;
}

}  // namespace

engine::GameObject* tr() {
    return Window().tr();
}

void Pre() {}

void Show() {
    Window().Show();
    isShow = true;
    isNew = false;
}

void Hide() {
    Window().Hide();
    isShow = false;
}

}  // namespace qm::Attendance
