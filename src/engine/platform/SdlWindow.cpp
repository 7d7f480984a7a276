/*
 * Opens an SDL window with a renderer and drives it from three hooks on the runtime's frame:
 * events are read at the start, the picture is drawn and shown in the render phase, and the time
 * left over is slept away at the end. PumpEvents stamps the start of the frame and Pace measures
 * from that stamp, so both must run in each frame, in that order. The hooks hold a plain pointer
 * to the window, so the destructor takes them off the current runtime before it destroys the SDL
 * objects.
 */
#include "engine/platform/SdlWindow.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/input/SdlInput.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::Open(Runtime& runtime, const std::string& title, int width, int height,
                                           std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    // From here on an early return destroys w, and its destructor frees what was made so far and
    // gives back the subsystems started above. The failed start returns before w exists, so it
    // gives nothing back.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->runtime_ = &runtime;
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        if (error) *error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    SdlWindow* raw = w.get();
    w->hooks_[0] = runtime.AddHook(FramePhase::BeginFrame, [raw] { raw->PumpEvents(); });
    w->hooks_[1] = runtime.AddHook(FramePhase::Render, [raw] { raw->Present(); });
    w->hooks_[2] = runtime.AddHook(FramePhase::EndFrame, [raw] { raw->Pace(); });
    return w;
}

SdlWindow::~SdlWindow() {
    // The stored pointer is compared with the current runtime before it is followed. Ids of 0 are
    // hooks that were not added, as after an Open that failed halfway.
    if (runtime_ && Runtime::Current() == runtime_)
        for (int id : hooks_)
            if (id) runtime_->RemoveHook(id);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::PumpEvents() {
    frameStart_ = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                runtime_->RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        runtime_->SendFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        runtime_->SendFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        runtime_->SendPause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        runtime_->SendPause(false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        int w = 0, h = 0;
                        // The renderer's output is measured in pixels, while the event carries the
                        // window's own units: on a high-DPI display at scale 2, a window of 800 ×
                        // 600 has an output of 1600 × 1200.
                        if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) render::Screen::SetSize(w, h);
                        break;
                    }
                    default:
                        break;
                }
                break;
            default:
                input::SdlInput::Translate(e, window_, renderer_);
                break;
        }
    }
}

void SdlWindow::Present() {
    if (auto* r = render::Renderer::Current()) {
        r->DrawFrame();
    } else {
        SDL_SetRenderDrawColor(renderer_, 24, 26, 32, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderPresent(renderer_);
}

void SdlWindow::Pace() {
    double target = 1.0 / runtime_->targetFrameRate();
    double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    // At 50 frames per second the target is 0.02 s; after 0.015 s of work, 0.005 s is slept. A
    // late frame does not sleep, and its delay is not made up later, as the next frame takes a new
    // stamp.
    double left = target - (now - frameStart_);
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

}  // namespace engine
