#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectPrefetch.h"
#include "engine/Time.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/ComponentAs.h"
#include "engine/render/Painter.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/CanvasSystem.h"

namespace engine::render {
namespace {
Renderer* gCurrent = nullptr;
// Stamps of the drawing orders, never reused, so that a renderer's place is read only in the
// frame after the one that gave it (by whichever renderer).
uint64_t gOrderStamps = 0;
const Color kNoCamera{0.094f, 0.102f, 0.125f, 1};

SortingGroup* OwnGroup(const GameObject& obj) {
    for (size_t i = 0; i < obj.componentCount(); ++i)
        if (auto* g = ComponentAs<SortingGroup>(obj.component(i))) return g;
    return nullptr;
}

// The sorting group a renderer sorts with: the nearest on its object or above it. The
// renderers of one unit or enemy share their ancestors, so the answer for an object above a
// renderer is kept for the rest of the frame (the tree does not change while it is drawn)
// instead of climbing the same chain for every one of them.
class GroupFinder {
  public:
    SortingGroup* Of(const GameObject& obj) {
        if (SortingGroup* g = OwnGroup(obj)) return g;
        return obj.parent() ? Above(*obj.parent()) : nullptr;
    }

  private:
    SortingGroup* Above(const GameObject& obj) {
        Slot& slot = slots_[(reinterpret_cast<std::uintptr_t>(&obj) >> 4) % kSlots];
        if (slot.obj == &obj) return slot.group;
        SortingGroup* g = OwnGroup(obj);
        if (!g && obj.parent()) g = Above(*obj.parent());
        slot = {&obj, g};
        return g;
    }
    struct Slot {
        const GameObject* obj = nullptr;
        SortingGroup* group = nullptr;
    };
    static constexpr size_t kSlots = 4096;
    std::vector<Slot> slots_ = std::vector<Slot>(kSlots);
};
// The renderers of a frame lie spread over the heap, with their objects and components; the
// order pass reads each renderer, its object (flags, components, parent, world map) and the
// classes of the object's and its parent's components. Renderers further on are asked for
// ahead, in stages that each read only what the stage before brought in.
void PrefetchRenderers(const std::vector<WorldRenderer*>& renderers, size_t i) {
    const size_t n = renderers.size();
    if (i + 12 < n) Prefetch(renderers[i + 12], 192);
    if (i + 9 < n) Prefetch(&renderers[i + 9]->gameObject(), 192);
    if (i + 6 < n) {
        const GameObject& o = renderers[i + 6]->gameObject();
        PrefetchComponentList(o);
        if (o.parent()) Prefetch(o.parent(), 128);
    }
    if (i + 3 < n) {
        const GameObject& o = renderers[i + 3]->gameObject();
        PrefetchComponents(o, 64);
        if (o.parent()) PrefetchComponentList(*o.parent());
    }
    if (i + 1 < n)
        if (const GameObject* p = renderers[i + 1]->gameObject().parent()) PrefetchComponents(*p, 64);
}

}  // namespace

bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
    return std::tie(a.primary, a.group, a.inner, a.negZ, a.created) <
           std::tie(b.primary, b.group, b.inner, b.negZ, b.created);
}

void ArrangeDrawOrder(std::vector<DrawItem>& items, size_t lastCount) {
    // Each place of the last order with the item now in it, if any.
    static thread_local std::vector<size_t> at;
    static thread_local std::vector<DrawItem> kept, fresh;
    at.assign(lastCount, kNewDrawItem);
    kept.clear();
    fresh.clear();
    bool clash = false;
    for (size_t i = 0; i < items.size(); ++i) {
        const size_t p = items[i].lastPlace;
        if (p >= lastCount) continue;
        clash = clash || at[p] != kNewDrawItem;
        at[p] = i;
    }
    if (clash) {
        std::sort(items.begin(), items.end(), DrawsBefore);
        return;
    }
    for (size_t i : at)
        if (i != kNewDrawItem) kept.push_back(items[i]);
    for (const DrawItem& d : items)
        if (d.lastPlace >= lastCount) fresh.push_back(d);
    // The kept ones slid into place while the moves stay few, else sorted.
    const size_t budget = 8 * kept.size() + 64;
    size_t moves = 0;
    for (size_t i = 1; i < kept.size() && moves <= budget; ++i) {
        if (!DrawsBefore(kept[i], kept[i - 1])) continue;
        const DrawItem d = kept[i];
        size_t j = i;
        for (; j > 0 && DrawsBefore(d, kept[j - 1]); --j) kept[j] = kept[j - 1];
        kept[j] = d;
        moves += i - j;
    }
    if (moves > budget) std::sort(kept.begin(), kept.end(), DrawsBefore);
    std::sort(fresh.begin(), fresh.end(), DrawsBefore);
    std::merge(kept.begin(), kept.end(), fresh.begin(), fresh.end(), items.begin(), DrawsBefore);
}

Renderer::Renderer(RendererOptions options) {
    assert(!gCurrent && "one renderer at a time");
    gCurrent = this;
    if (options.windowRenderer) {
        renderer_ = options.windowRenderer;
        FollowScreenSize();
    } else {
        width_ = std::max(1, options.width);
        height_ = std::max(1, options.height);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) LogError(std::string("Cannot make the off-screen renderer: ") + SDL_GetError());
        ownsRenderer_ = true;
        Screen::SetSize(width_, height_);
    }
    Bitmap::RendererStarted(renderer_);
}

Renderer::~Renderer() {
    Bitmap::RendererStopped();
    if (ownsRenderer_ && renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    gCurrent = nullptr;
}

Renderer* Renderer::Current() {
    return gCurrent;
}

void Renderer::FollowScreenSize() {
    if (!surface_) {
        int w = 0, h = 0;
        if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
            width_ = w;
            height_ = h;
            Screen::SetSize(w, h);
        }
        return;
    }
    // Off-screen: a test may have set another screen size; the surface follows it.
    if (Screen::width() == width_ && Screen::height() == height_) return;
    width_ = Screen::width();
    height_ = Screen::height();
    Bitmap::RendererStopped();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    Bitmap::RendererStarted(renderer_);
}

void Renderer::DrawFrame() {
    FollowScreenSize();
    if (!renderer_) return;
    if (ui::CanvasSystem::lastLayoutFrame() != Time::frameCount()) ui::CanvasSystem::UpdateLayout();
    Painter painter(renderer_, width_, height_, surface_);
    painter.Clear(kNoCamera);

    // World renderers in drawing order, each with its place in the last frame's order.
    const uint64_t lastStamp = orderStamp_;
    const size_t lastCount = order_.size();
    std::vector<DrawItem>& list = order_;
    list.clear();
    const std::vector<WorldRenderer*> renderers = WorldRenderer::All();
    list.reserve(renderers.size());
    GroupFinder groups;
    for (size_t i = 0; i < renderers.size(); ++i) {
        PrefetchRenderers(renderers, i);
        WorldRenderer* r = renderers[i];
        const GameObject& obj = r->gameObject();
        SortingGroup* g = groups.Of(obj);
        if (g && !g->isActiveAndEnabled()) g = nullptr;
        list.push_back({g ? g->sortingOrder() : r->sortingOrder(), g ? g->creationIndex() : 0, r->sortingOrder(),
                        -obj.position().z, r->creationIndex(), r, obj.layer(),
                        r->drawStamp_ == lastStamp ? r->drawPlace_ : kNewDrawItem});
    }
    ArrangeDrawOrder(list, lastCount);
    orderStamp_ = ++gOrderStamps;
    for (size_t i = 0; i < list.size(); ++i) {
        list[i].r->drawPlace_ = i;
        list[i].r->drawStamp_ = orderStamp_;
    }
    lastWorld_ = 0;
    for (Camera* cam : Camera::All()) {
        Rect px = cam->pixelRect();
        painter.SetClip(px);
        if (cam->clearFlags() == Camera::ClearFlags::SolidColor) {
            Vec2 q[4] = {{px.x, px.y}, {px.xMax(), px.y}, {px.xMax(), px.yMax()}, {px.x, px.yMax()}};
            Color bg = cam->backgroundColor();
            bg.a = 1;
            painter.Quad(nullptr, q, {0, 0, 1, 1}, bg);
        }
        CameraView view;
        view.pixelRect = px;
        view.center = cam->gameObject().position().xy();
        view.halfHeight = cam->orthographicSize();
        view.halfWidth = cam->orthographicSize() * cam->aspect();
        uint32_t mask = cam->cullingMask();
        for (size_t i = 0; i < list.size(); ++i) {
            // The renderer and its object's world map, a few draws ahead (the list is in
            // drawing order, not in the order the renderers lie in memory).
            if (i + 6 < list.size()) Prefetch(list[i + 6].r, 256);
            if (i + 3 < list.size()) Prefetch(&list[i + 3].r->gameObject(), 192);
            const DrawItem& k = list[i];
            const int layer = k.layer;
            if (layer < 0 || layer > 31 || !(mask & (1u << layer))) continue;
            k.r->DrawWorld(painter, view);
            ++lastWorld_;
        }
    }
    painter.SetClip(std::nullopt);
    ui::CanvasSystem::Draw(painter, Time::realtimeSinceStartup());
    ++frames_;
}

SDL_Surface* Renderer::Capture() {
    DrawFrame();
    if (!renderer_) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    if (surface_) {
        SDL_RenderFlush(renderer_);
        SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(surface_, nullptr, out, nullptr);
    } else if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) !=
               0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

bool Renderer::SaveScreenshot(const std::string& path, std::string& error) {
    SDL_Surface* shot = Capture();
    if (!shot) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    }
    // The picture is opaque: the frame's alpha channel means nothing in a screenshot.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(shot);
    if (!rgb) {
        error = std::string("cannot convert the frame: ") + SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(rgb, path.c_str());
    SDL_FreeSurface(rgb);
    if (rc != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace engine::render
