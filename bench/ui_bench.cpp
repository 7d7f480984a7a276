// Per-frame cost of drawing an unchanged screen off-screen: a canvas of 300 labels and 300
// images over 1,000 world sprites, at the game's 540 × 960. Unchanged labels must cost no
// rasterisation: the "rasters/frame" counter shows it.
//
//   build/default/bench/ui_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

struct Scene {
    engine::Runtime runtime{[] {
        engine::RuntimeOptions o;
        o.headless = true;
        return o;
    }()};
    engine::render::Presentation presentation{runtime, {}};

    Scene() {
        engine::SetLogEcho(false);
        engine::Random rnd(42);
        // The world: a camera and 1,000 sprites spread over its view.
        engine::GameObject& cam = engine::CreateObject("cam");
        cam.SetTag("MainCamera");
        cam.SetLocalPosition({0, 0, -10});
        cam.AddComponent<engine::render::Camera>().SetOrthographicSize(10);
        for (int i = 0; i < 1000; ++i) {
            engine::GameObject& o = engine::CreateObject("s" + std::to_string(i));
            o.SetLocalPosition({rnd.Range(-5.5f, 5.5f), rnd.Range(-9.5f, 9.5f), 0});
            o.SetLocalScale({0.6f, 0.6f, 1});
            auto& sr = o.AddComponent<engine::render::SpriteRenderer>();
            sr.SetSprite("new/icon/unit/" + std::to_string(i % 40));
            sr.SetSortingOrder(i % 7);
        }
        // The canvas: 300 images and 300 labels in a grid, at the game's reference resolution.
        engine::GameObject& canvas = engine::CreateObject("canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        auto& scaler = canvas.AddComponent<engine::ui::CanvasScaler>();
        scaler.SetUiScaleMode(engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution({1080, 1920});
        scaler.SetMatchWidthOrHeight(0.5f);
        for (int i = 0; i < 300; ++i) {
            float x = -480 + static_cast<float>(i % 10) * 106, y = 900 - static_cast<float>(i / 10) * 60;
            engine::GameObject& img = engine::CreateObject("img" + std::to_string(i), &canvas);
            auto& irt = img.AddComponent<engine::ui::RectTransform>();
            irt.SetSizeDelta({100, 52});
            irt.SetAnchoredPosition({x, y});
            auto& image = img.AddComponent<engine::ui::Image>();
            image.SetSprite(i % 2 ? "ui/button" : "new/icon/resource/gem");
            image.SetType(i % 2 ? engine::ui::Image::Type::Sliced : engine::ui::Image::Type::Simple);
            engine::GameObject& lab = engine::CreateObject("label" + std::to_string(i), &canvas);
            auto& lrt = lab.AddComponent<engine::ui::RectTransform>();
            lrt.SetSizeDelta({100, 52});
            lrt.SetAnchoredPosition({x, y});
            auto& t = lab.AddComponent<engine::ui::Text>();
            t.SetText(std::to_string(i * 37) + " <color=#FFB324>x" + std::to_string(i % 9) + "</color>");
            t.SetFontSize(26);
            t.SetAlignment(engine::render::TextAnchor::MiddleCenter);
        }
        runtime.RunFrames(2);
        presentation.renderer().DrawFrame();  // the first frame rasterises every label once
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void Report(benchmark::State& state, uint64_t rasters, uint64_t textures, size_t world) {
    state.counters["rasters/frame"] =
        benchmark::Counter(static_cast<double>(engine::render::TextLayout::Rasterisations() - rasters),
                           benchmark::Counter::kAvgIterations);
    state.counters["textures/frame"] =
        benchmark::Counter(static_cast<double>(engine::render::Bitmap::TexturesMade() - textures),
                           benchmark::Counter::kAvgIterations);
    state.counters["world drawn"] = static_cast<double>(world);
}

void BM_DrawUnchangedFrame(benchmark::State& state) {
    Scene& s = TheScene();
    auto& r = s.presentation.renderer();
    uint64_t rasters = engine::render::TextLayout::Rasterisations();
    uint64_t textures = engine::render::Bitmap::TexturesMade();
    for (auto _ : state) r.DrawFrame();
    Report(state, rasters, textures, r.lastWorldCount());
}
BENCHMARK(BM_DrawUnchangedFrame)->Unit(benchmark::kMillisecond);

// A whole frame of the runtime (with the canvas layout pass) and its drawing.
void BM_FrameWithLayoutAndDraw(benchmark::State& state) {
    Scene& s = TheScene();
    auto& r = s.presentation.renderer();
    uint64_t rasters = engine::render::TextLayout::Rasterisations();
    uint64_t textures = engine::render::Bitmap::TexturesMade();
    for (auto _ : state) {
        s.runtime.Frame();
        r.DrawFrame();
    }
    Report(state, rasters, textures, r.lastWorldCount());
}
BENCHMARK(BM_FrameWithLayoutAndDraw)->Unit(benchmark::kMillisecond);

// A headless frame that draws nothing: what every end-to-end test frame pays for the canvas.
void BM_FrameWithLayoutOnly(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) s.runtime.Frame();
}
BENCHMARK(BM_FrameWithLayoutOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
