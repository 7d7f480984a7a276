#pragma once

#include <string>

#include "engine/device/DeviceOverrides.h"
#include "engine/device/SystemLanguage.h"

struct SDL_Window;

// What the game asks of the device it runs on, read from this Linux machine unless an
// override fixes it (DeviceOverrides: the command line and tests). The model, the
// operating system, the memory and the device id are read once; the rest at each call.
// Main thread only.
namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

namespace Device {

// The screen of a headless run, and the size a window opens at, unless overridden.
inline constexpr ScreenSize kDefaultScreen{540, 960};

// Replaces every override at once; takes effect for the next reading.
void SetOverrides(DeviceOverrides overrides);
const DeviceOverrides& overrides();
// The desktop window whose drawable size is the screen (null: none, as in headless runs).
void UseWindow(SDL_Window* window);

// Whether a network is there: some interface other than loopback is up, running and has
// an address (ReachableViaLocalArea), or none is (NotReachable). Says nothing about a
// particular server.
NetworkReachability Reachability();
// The system language, from LC_ALL, LC_MESSAGES or LANG (the first that is set).
SystemLanguage Language();
// The locale code that Language() was read from ("ko_KR.UTF-8"; "" when none was set).
std::string LanguageCode();
// The screen in pixels: the window's drawable area, or kDefaultScreen without a window.
ScreenSize Screen();
// The part of the screen free of notches and rounded corners: the whole screen here.
ScreenRect SafeArea();
// The application's version text, as built ("0.52").
std::string AppVersion();
// The application identifier (package name), as built ("com.quillmarch.game").
std::string ApplicationId();
// A stable id of this machine for this game: a keyed hash of the machine id, so the
// machine id itself never leaves the machine (32 hexadecimal digits).
std::string DeviceId();
// The computer's maker and model ("LENOVO 20XW"), from the firmware tables when readable.
std::string Model();
// The operating system ("Debian GNU/Linux 12 (bookworm), Linux 6.1.0 x86_64").
std::string OperatingSystem();
// The installed memory in megabytes.
int SystemMemoryMb();
// The name of the renderer that draws the game: the window's SDL renderer ("opengl"), or
// "software" for the off-screen drawing of a headless run.
std::string GraphicsApi();
// The graphics card's own memory in megabytes, where the kernel reports it (read once); 0
// when it does not (a card sharing the system memory, or no card).
int GraphicsMemoryMb();

}  // namespace Device
}  // namespace engine
