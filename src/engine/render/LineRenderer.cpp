/*
 * Builds a ribbon of two vertices per point, offset to either side of the line, and hands it to
 * the painter as one triangle list. Width, colour and the texture's u follow the distance
 * travelled, not the point index, so unevenly spaced points still blend evenly.
 */
#include "engine/render/LineRenderer.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/Painter.h"

namespace engine::render {

void LineRenderer::DrawWorld(Painter& painter, const CameraView& view) {
    if (positions_.size() < 2) return;
    std::vector<Vec2> pts;
    pts.reserve(positions_.size() + 1);
    for (const Vec3& p : positions_)
        pts.push_back(worldSpace_ ? p.xy() : gameObject().TransformPoint(p).xy());
    // Repeating the first point makes the closing segment an ordinary one, so `n` is one more than
    // the stored count.
    if (loop_) pts.push_back(pts.front());
    const size_t n = pts.size();
    std::vector<float> along(n, 0);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vec2::Distance(pts[i - 1], pts[i]);
    // When all points coincide, 1 avoids dividing by zero and the start values apply throughout.
    float total = along.back() > 0 ? along.back() : 1;
    auto segDir = [&](size_t i) { return (pts[i + 1] - pts[i]).Normalized(); };
    std::vector<Vertex> vs;
    std::vector<int> idx;
    vs.reserve(n * 2);
    float ppu = view.pixelsPerUnit();
    for (size_t i = 0; i < n; ++i) {
        Vec2 d;
        if (i == 0)
            d = loop_ ? (segDir(0) + segDir(n - 2)).Normalized() : segDir(0);
        else if (i == n - 1)
            d = loop_ ? (segDir(0) + segDir(n - 2)).Normalized() : segDir(n - 2);
        else
            d = (segDir(i - 1) + segDir(i)).Normalized();
        // Opposite neighbours such as (1, 0) and (-1, 0) cancel out; a zero direction would
        // collapse the width, so one segment's own direction is used.
        if (d == Vec2{}) d = i + 1 < n ? segDir(i) : segDir(i - 1);
        Vec2 normal{-d.y, d.x};
        float t = along[i] / total;
        // Half the width goes to each side: from 2 to 4 at t = 0.5 gives 1.5.
        float w = (startWidth_ + (endWidth_ - startWidth_) * t) * 0.5f;
        Color c{startColor_.r + (endColor_.r - startColor_.r) * t,
                startColor_.g + (endColor_.g - startColor_.g) * t,
                startColor_.b + (endColor_.b - startColor_.b) * t,
                startColor_.a + (endColor_.a - startColor_.a) * t};
        Vec2 s = view.ToScreen(pts[i]);
        Vec2 off = normal * (w * ppu);
        vs.push_back({s + off, {t, 0}, c});
        vs.push_back({s - off, {t, 1}, c});
        if (i + 1 < n) {
            // Point i owns vertices 2i and 2i + 1, so i = 1 gives triangles 2, 3, 4 and 3, 5, 4.
            int a = static_cast<int>(i * 2);
            idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
    }
    painter.Triangles(material_ ? material_->bitmap.get() : nullptr, vs.data(), static_cast<int>(vs.size()),
                      idx.data(), static_cast<int>(idx.size()));
}

}  // namespace engine::render
