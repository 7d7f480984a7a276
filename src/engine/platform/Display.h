#pragma once

#include "engine/device/DeviceOverrides.h"

struct SDL_Window;
struct SDL_Renderer;

// How the game's window is shown: full screen or a window of a given size, and whether the
// picture waits for the display's vertical sync. The desktop window takes each change at
// once; a headless run has no window and only records what was asked last, which tests read
// back. The window's new size reaches the screen size through its resize event. Main thread
// only.
namespace engine::Display {

enum class WindowMode { Windowed, FullScreen };

// Full screen at the desktop's own resolution (no mode change of the display).
void SetFullScreen();
// A window of width × height pixels, centred on its display.
void SetWindowed(int width, int height);
// Vertical sync: count 1 waits for every refresh of the display, 0 does not wait.
void SetVSyncCount(int count);

// What was asked last: full screen, the windowed size and the sync count. Before any call
// the window is as it opened (windowed, at its opening size) and the sync count 0.
WindowMode windowMode();
ScreenSize windowedSize();
int vSyncCount();

// The desktop window and renderer the changes go to (null: none, as in headless runs); the
// window opened at `size`.
void UseWindow(SDL_Window* window, SDL_Renderer* renderer, ScreenSize size);

}  // namespace engine::Display
