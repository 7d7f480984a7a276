#pragma once

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;

// Turns the SDL window's input events into InputEvents for the running InputSystem: mouse
// (and the mouse events SDL makes from touches) as the primary pointer, finger counts,
// keys and typed text. Window coordinates become screen pixels from the bottom-left corner
// of the renderer's output (which differs from window points on high-density screens).
namespace engine::input {

class SdlInput {
  public:
    // Answers whether the event was an input event (and was queued when an input system runs).
    static bool Translate(const SDL_Event& event, SDL_Window* window, SDL_Renderer* renderer);
};

}  // namespace engine::input
