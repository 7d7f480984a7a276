#pragma once

#include <SDL.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/assets/LayoutLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Presentation.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"

// A headless runtime with the whole presentation (input, interface events, fonts, sprites,
// off-screen renderer of 540 × 960) for engine tests, plus helpers to build a layout from
// JSON text, act with the pointer and read pixels of the drawn frame. Error lines are
// collected so a test can assert on them.
namespace uitest {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class UiWorld {
  public:
    UiWorld() : runtime_(Options()), presentation_(runtime_, {}) {
        listener_ = engine::AddLogListener([this](const engine::LogLine& l) {
            if (l.level == engine::LogLevel::Error) errors_.push_back(l.text);
        });
    }
    ~UiWorld() { engine::RemoveLogListener(listener_); }

    engine::Runtime& runtime() { return runtime_; }
    engine::render::Presentation& presentation() { return presentation_; }
    const std::vector<std::string>& errors() const { return errors_; }
    void ClearErrors() { errors_.clear(); }
    bool HasError(const std::string& part) const {
        for (auto& e : errors_)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    // Builds a node from JSON text and puts it in the scene (the frame after, it is laid out).
    engine::GameObject& Load(const std::string& json) {
        int errors = 0;
        auto obj = engine::assets::LayoutLoader::Build(nlohmann::json::parse(json), "test.json", errors);
        return engine::SceneRoot().AddChild(std::move(obj));
    }

    void Frames(int n) { runtime_.RunFrames(n); }

    void Push(engine::input::InputEvent e) { presentation_.input().Push(std::move(e)); }
    // Down in one frame, up in the next.
    void Click(engine::Vec2 p) {
        Push(engine::input::InputEvent::Down(p));
        Frames(1);
        Push(engine::input::InputEvent::Up(p));
        Frames(1);
    }
    // Down at `from`, moves over `steps` frames, up at `to`.
    void DragPointer(engine::Vec2 from, engine::Vec2 to, int steps = 6) {
        Push(engine::input::InputEvent::Down(from));
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Push(
                engine::input::InputEvent::Move(engine::Vec2::Lerp(from, to, static_cast<float>(i) / steps)));
            Frames(1);
        }
        Push(engine::input::InputEvent::Up(to));
        Frames(1);
    }

    // The centre of an interface object in screen pixels.
    static engine::Vec2 Centre(const engine::GameObject& obj);

    Surface Shot() { return Surface(presentation_.renderer().Capture()); }
    // A pixel of a shot, y counted from the bottom like every screen point.
    static Rgb Pixel(SDL_Surface* s, int x, int yFromBottom) {
        int y = s->h - 1 - yFromBottom;
        uint32_t v = static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
        return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>(v & 0xFF)};
    }

  private:
    static engine::RuntimeOptions Options() {
        engine::RuntimeOptions o;
        o.headless = true;
        o.seed = 7;
        return o;
    }

    engine::Runtime runtime_;
    engine::render::Presentation presentation_;
    int listener_ = 0;
    std::vector<std::string> errors_;
};

inline engine::Vec2 UiWorld::Centre(const engine::GameObject& obj) {
    engine::ui::CanvasSystem::UpdateLayout();
    engine::render::Rect r = engine::ui::RectTransform::LocalRectOf(obj);
    return obj.TransformPoint({r.center(), 0}).xy();
}

// A screen-sized canvas with a 1:1 scale (one unit is one pixel), named "canvas".
inline const char* kPlainCanvas = R"({"name": "canvas", "components": [{"type": "Canvas"}], "children": []})";

}  // namespace uitest

namespace engine {
inline void PrintTo(const Vec2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
}  // namespace engine
