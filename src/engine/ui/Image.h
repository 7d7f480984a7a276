#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElementSource.h"

// A sprite drawn in an interface rectangle, tinted by its colour. Without a sprite it is a
// plain rectangle of its colour (a transparent one still catches the pointer, which is how
// full-screen blockers work). Simple draws the whole sprite over the rectangle, Sliced keeps
// the sprite's borders unstretched, Filled draws only `fillAmount` (0..1) of it: from one
// side (Horizontal, Vertical) or as a clockwise or counter-clockwise sweep around the
// centre (Radial360).
namespace engine::ui {

class Image : public Graphic, public ILayoutElement {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: Left, Right; Vertical: Bottom, Top; Radial360: Bottom, Right, Top, Left.
    enum class FillOrigin { Left, Right, Bottom, Top };

    const std::shared_ptr<const render::Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const render::Sprite> s) { sprite_ = std::move(s); }
    // Looks the sprite up by name (a missing name is logged and leaves no sprite).
    void SetSprite(std::string_view name);
    void SetSprite(std::nullptr_t) { sprite_.reset(); }
    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);  // clamped to 0..1
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on) { fillClockwise_ = on; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    void Draw(DrawContext& ctx) override;
    LayoutSizes LayoutInput(int axis) override;

  private:
    void DrawSliced(DrawContext& ctx, Color c);
    void DrawFilled(DrawContext& ctx, Color c, render::Rect r);

    std::shared_ptr<const render::Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    FillOrigin fillOrigin_ = FillOrigin::Bottom;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace engine::ui
