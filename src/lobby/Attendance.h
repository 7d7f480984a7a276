#pragma once

#include <chrono>
#include <vector>

#include "engine/GameObject.h"

// The attendance window "window/attendance": a plain lobby panel with show and hide, hidden
// on the first use of the module; the lobby menu "attendance" opens it.
namespace qm::Attendance {

inline bool isShow = false;
inline bool isNew = false;

// The panel under the interface root; null when the layout lacks it.
engine::GameObject* tr();
// Nothing to prepare; kept for the start-up order of the lobby windows.
void Pre();
// Moves the panel to the origin and shows it, sets isShow and clears isNew, at once.
void Show();
// Moves the panel off screen, inactive, and clears isShow, at once.
void Hide();

}  // namespace qm::Attendance

// The two values of the attendance feature: the first day of play and the days attended.
// Nothing in the game writes or reads them yet.
namespace qm::Attendance_v {

inline std::chrono::system_clock::time_point dayFirstplay{};
inline std::vector<bool> isAttendances;

}  // namespace qm::Attendance_v
