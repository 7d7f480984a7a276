#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Rect.h"

// Base of everything an interface draws (Image, Text): a colour, whether it catches the
// pointer (raycastTarget), and a state tint that buttons and toggles set to show pressed,
// disabled or off states without touching the colour game code sets.
namespace engine::render {
class Painter;
}

namespace engine::ui {

class RectTransform;

// Where and how a graphic is drawn this frame, prepared by the canvas walk.
struct DrawContext {
    render::Painter& painter;
    float alpha = 1;            // canvas groups above, multiplied
    render::Rect rect;          // the graphic's local rectangle
    Vec2 origin, axisX, axisY;  // local point p is drawn at origin + axisX * p.x + axisY * p.y (pixels)
    float pixelsPerUnit = 1;    // screen pixels per local unit (vertical)
    double realTime = 0;

    Vec2 ToScreen(Vec2 local) const { return origin + axisX * local.x + axisY * local.y; }
};

class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    Color stateTint() const { return stateTint_; }
    void SetStateTint(Color c) { stateTint_ = c; }

    // The colour it is drawn in: colour × state tint × group alpha.
    Color DrawColor(const DrawContext& ctx) const;
    virtual void Draw(DrawContext& ctx) = 0;

  protected:
    Color color_{1, 1, 1, 1};
    bool raycastTarget_ = true;
    Color stateTint_{1, 1, 1, 1};
};

// Implemented by interface components that draw over their graphics (the caret of an input field).
class ICanvasOverlay {
  public:
    virtual ~ICanvasOverlay() = default;
    virtual void DrawOverlay(DrawContext& ctx) = 0;
};

}  // namespace engine::ui
