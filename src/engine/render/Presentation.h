#pragma once

#include <memory>
#include <string>

struct SDL_Renderer;

// Everything the player sees and touches, for one run: the input system, the interface's
// event system, the font table, the sprite catalogue and the renderer (a window's, or an
// off-screen surface when headless), plus the frame hook that lays out the canvases. The
// game, the headless runner and the tests each make one after the runtime (and after the
// window, whose events must be pumped before the input system reads them).
namespace engine {
class Runtime;
namespace input {
class InputSystem;
}
namespace ui {
class EventSystem;
}
}  // namespace engine

namespace engine::render {

class FontLibrary;
class SpriteCatalogue;
class Renderer;

struct PresentationOptions {
    int width = 540, height = 960;           // off-screen size (the window decides otherwise)
    SDL_Renderer* windowRenderer = nullptr;  // the window's renderer; null draws off-screen
    std::string fontFolder;                  // where font files are looked for first (empty: their paths)
};

class Presentation {
  public:
    Presentation(Runtime& runtime, PresentationOptions options);
    ~Presentation();
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    input::InputSystem& input() { return *input_; }
    ui::EventSystem& events() { return *events_; }
    FontLibrary& fonts() { return *fonts_; }
    SpriteCatalogue& sprites() { return *sprites_; }
    Renderer& renderer() { return *renderer_; }

    // Registers every engine component type with ComponentTypes (once per process).
    static void RegisterComponentTypes();

  private:
    Runtime& runtime_;
    int hook_ = 0;
    std::unique_ptr<input::InputSystem> input_;
    std::unique_ptr<ui::EventSystem> events_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<SpriteCatalogue> sprites_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine::render
