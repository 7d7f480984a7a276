#pragma once

#include <chrono>
#include <vector>

#include "engine/Statics.h"
#include "lobby/PlainWindow.h"

namespace qm {

// The attendance window "window/attendance": a plain lobby panel, hidden on its first use;
// the lobby menu "attendance" opens it.
inline PlainWindow Attendance("window/attendance");
inline const engine::StartValues startValues_Attendance{Attendance};

}  // namespace qm

// The two values of the attendance feature: the first day of play and the days attended.
// Nothing in the game writes or reads them yet.
namespace qm::Attendance_v {

inline std::chrono::system_clock::time_point dayFirstplay{};
inline std::vector<bool> isAttendances;
inline const engine::StartValues startValues{dayFirstplay, isAttendances};

}  // namespace qm::Attendance_v
