#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Statics.h"

// The game's global state flags and signals, read by every subsystem. The start-up chain that
// sets them lives above every subsystem, in game/states_startup.h.
namespace qm {
class time;
}

namespace qm::states {

inline std::string stateScene;
// Play is on: sound effects play, the trusted clock advances, play time counts and the
// device settings are saved on pause, focus loss and quit.
inline bool isPlay = false;
inline bool isPause = false;
// A battle runs.
inline bool isIngamePlay = false;
// The trusted clock, once start-up has made it.
inline qm::time* time = nullptr;
// Names of the open windows, in opening order.
inline std::vector<std::string> openedWindows;

using d = std::function<void()>;
inline d OnInit, OnIngameInit, OnPlay, OnEnd, OnUpdate, OnContinue, OnPause, OnFixedUpdate, OnLoad_ingame,
    OnSave, OnRemoveIngameData, OnReset_system, OnReset_ingame, OnClearToast, OnHideWindowsAll;
inline const engine::StartValues startValues{stateScene,
                                             isPlay,
                                             isPause,
                                             isIngamePlay,
                                             time,
                                             openedWindows,
                                             OnInit,
                                             OnIngameInit,
                                             OnPlay,
                                             OnEnd,
                                             OnUpdate,
                                             OnContinue,
                                             OnPause,
                                             OnFixedUpdate,
                                             OnLoad_ingame,
                                             OnSave,
                                             OnRemoveIngameData,
                                             OnReset_system,
                                             OnReset_ingame,
                                             OnClearToast,
                                             OnHideWindowsAll};

inline bool isWindowOpened() {
    return !openedWindows.empty();
}
inline std::string openedWindow() {
    return openedWindows.empty() ? std::string() : openedWindows.back();
}
inline bool isOpened(const std::string& name) {
    for (const auto& w : openedWindows)
        if (w == name) return true;
    return false;
}

// Closes the application; notices hand it as their OK action.
inline void Quit() {
    engine::Application::Quit();
}

}  // namespace qm::states
