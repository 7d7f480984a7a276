/*
 * Builds what one run shows and reacts to, in a fixed order, and takes it down in reverse.
 * Component types are registered first, then input, events, fonts and sprites are made, and the
 * renderer last. A hook in the frame's render phase keeps the canvas layout current even when
 * nothing is drawn.
 */
#include "engine/render/Presentation.h"

#include "engine/Runtime.h"
#include "engine/Statics.h"
#include "engine/Time.h"
#include "engine/anim/AnimTypes.h"
#include "engine/assets/Assets.h"
#include "engine/input/InputSystem.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTypes.h"

namespace engine::render {

void Presentation::RegisterComponentTypes() {
    static bool done = false;
    static const StartValues startValues{done};
    if (done) return;
    // Set before the registrations run, so a second call returns at once.
    done = true;
    ui::RegisterUiTypes();
    RegisterRenderTypes();
    anim::RegisterAnimTypes();
}

Presentation::Presentation(Runtime& runtime, PresentationOptions options) : runtime_(runtime) {
    RegisterComponentTypes();
    ui::CanvasSystem::ResetFrameCount();
    input_ = std::make_unique<input::InputSystem>(runtime);
    events_ = std::make_unique<ui::EventSystem>(runtime);
    fonts_ = std::make_unique<FontLibrary>(assets::Root() / "fonts" / "fonts.json", options.fontFolder);
    sprites_ = std::make_unique<SpriteCatalogue>(assets::Root() / "sprites");
    RendererOptions ro;
    ro.width = options.width;
    ro.height = options.height;
    ro.windowRenderer = options.windowRenderer;
    renderer_ = std::make_unique<Renderer>(ro);
    // Interface positions are up to date at the end of every frame, drawn or not.
    hook_ = runtime.AddHook(FramePhase::Render, [] {
        // Renderer::DrawFrame makes the same test, so whichever runs first in a frame does the
        // layout and the other skips it.
        if (ui::CanvasSystem::lastLayoutFrame() != Time::frameCount()) ui::CanvasSystem::UpdateLayout();
    });
}

Presentation::~Presentation() {
    // The hook is removed only while this runtime is still the current one; otherwise the
    // reference is left untouched.
    if (Runtime::Current() == &runtime_) runtime_.RemoveHook(hook_);
    // The renderer goes first: its destructor calls Bitmap::RendererStopped while the sprite
    // catalogue still exists.
    renderer_.reset();
    sprites_.reset();
    fonts_.reset();
    events_.reset();
    input_.reset();
}

}  // namespace engine::render
