/*
 * Turns JSON properties into world-drawing components. Each builder adds its component to the
 * object, reads the properties through a PropReader and calls a setter only when the matching read
 * answers true, so other settings stay as the component was made. The enabled flag comes last, and
 * Finish gives the result and the error text. The builders are reached by type name once
 * RegisterRenderTypes has handed them to ComponentTypes.
 */
#include "engine/render/RenderTypes.h"

#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/assets/PropReader.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::render {
namespace {

using assets::PropReader;

// Shared last step of the builders: without a readable "enabled" value the component's own state
// stands, since the local default is never passed on.
void ReadEnabled(PropReader& p, Component& c) {
    bool on = true;
    if (p.Bool("enabled", on)) c.SetEnabled(on);
}

// The component is added before anything is read and is not removed here when a property is bad,
// so a false answer can leave a partly configured camera on the object.
bool BuildCamera(GameObject& obj, const nlohmann::json& j, std::string& error) {
    auto& c = obj.AddComponent<Camera>();
    PropReader p(j);
    float f = 5;
    if (p.Float("orthographicSize", f)) c.SetOrthographicSize(f);
    float r[4];
    if (p.Vec4("rect", r)) c.SetRect({r[0], r[1], r[2], r[3]});
    int d = 0;
    if (p.Int("depth", d)) c.SetDepth(d);
    Color bg = c.backgroundColor();
    if (p.Color("backgroundColor", bg)) c.SetBackgroundColor(bg);
    Camera::ClearFlags cf = c.clearFlags();
    if (p.Enum("clearFlags", cf,
               {{"SolidColor", Camera::ClearFlags::SolidColor}, {"Nothing", Camera::ClearFlags::Nothing}}))
        c.SetClearFlags(cf);
    // Two forms are accepted: an integer is used as the bit mask itself, where -1 sets all 32
    // bits, and an array lists layer names.
    if (const nlohmann::json* mask = p.Raw("cullingMask")) {
        if (mask->is_number_integer()) {
            c.SetCullingMask(mask->get<uint32_t>());
        } else if (mask->is_array()) {
            // Starts from no layers, so an empty list gives a mask of 0 and the camera draws no
            // world renderers. Names with ids 0 and 5 give 1 | 32 = 33.
            uint32_t m = 0;
            for (const auto& n : *mask) {
                // An entry that is not a string gets -1 and so fails in the same way as an unknown
                // name.
                int id = n.is_string() ? Layers::Id(n.get<std::string>()) : -1;
                if (id < 0) {
                    p.Fail("cullingMask", "unknown layer " + n.dump());
                    // Leaves only the loop: the mask gathered so far is still set below, with the
                    // failure already noted in the reader.
                    break;
                }
                m |= 1u << id;
            }
            c.SetCullingMask(m);
        } else {
            p.Fail("cullingMask", "expected a list of layer names or a bit mask");
        }
    }
    ReadEnabled(p, c);
    return p.Finish(error);
}

bool BuildSpriteRenderer(GameObject& obj, const nlohmann::json& j, std::string& error) {
    auto& s = obj.AddComponent<SpriteRenderer>();
    PropReader p(j);
    std::string name;
    // An empty name counts as no sprite given, so SetSprite is not called.
    if (p.String("sprite", name) && !name.empty()) s.SetSprite(std::string_view(name));
    Color c = s.color();
    if (p.Color("color", c)) s.SetColor(c);
    // One variable serves both flips; each setter is guarded by its own read, so the first value
    // does not leak into the second.
    bool b = false;
    if (p.Bool("flipX", b)) s.SetFlipX(b);
    if (p.Bool("flipY", b)) s.SetFlipY(b);
    int order = 0;
    if (p.Int("sortingOrder", order)) s.SetSortingOrder(order);
    // Starts from the component's current mode; only the three listed names can be chosen.
    SpriteRenderer::DrawMode m = s.drawMode();
    if (p.Enum("drawMode", m,
               {{"Simple", SpriteRenderer::DrawMode::Simple},
                {"Sliced", SpriteRenderer::DrawMode::Sliced},
                {"Tiled", SpriteRenderer::DrawMode::Tiled}}))
        s.SetDrawMode(m);
    Vec2 size;
    if (p.Vec2("size", size)) s.SetSize(size);
    ReadEnabled(p, s);
    return p.Finish(error);
}

bool BuildSortingGroup(GameObject& obj, const nlohmann::json& j, std::string& error) {
    auto& g = obj.AddComponent<SortingGroup>();
    PropReader p(j);
    int order = 0;
    if (p.Int("sortingOrder", order)) g.SetSortingOrder(order);
    ReadEnabled(p, g);
    return p.Finish(error);
}

bool BuildLineRenderer(GameObject& obj, const nlohmann::json& j, std::string& error) {
    auto& l = obj.AddComponent<LineRenderer>();
    PropReader p(j);
    if (const nlohmann::json* pts = p.Raw("positions")) {
        std::vector<Vec3> out;
        // The list is taken whole or not at all: the first bad point ends the loop and no
        // positions are set. [[0, 0], [1, 2, 3]] gives (0, 0, 0) and (1, 2, 3), while [[0, 0],
        // [1]] is refused for its one-number point. An empty list is valid and sets no points.
        bool ok = pts->is_array();
        for (size_t i = 0; ok && i < pts->size(); ++i) {
            const auto& v = (*pts)[i];
            // The size is tested before the elements are indexed; the order matters, as reading
            // past the end of a const JSON array is undefined.
            ok = v.is_array() && v.size() >= 2 && v.size() <= 3 && v[0].is_number() && v[1].is_number() &&
                 (v.size() == 2 || v[2].is_number());
            if (ok)
                out.push_back(
                    {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f});
        }
        if (ok)
            l.SetPositions(std::move(out));
        else
            p.Fail("positions", "expected a list of [x, y] or [x, y, z] points");
    }
    bool b = true;
    if (p.Bool("useWorldSpace", b)) l.SetUseWorldSpace(b);
    if (p.Bool("loop", b)) l.SetLoop(b);
    float f = 1;
    if (p.Float("startWidth", f)) l.SetStartWidth(f);
    if (p.Float("endWidth", f)) l.SetEndWidth(f);
    Color c;
    if (p.Color("startColor", c)) l.SetStartColor(c);
    if (p.Color("endColor", c)) l.SetEndColor(c);
    int order = 0;
    if (p.Int("sortingOrder", order)) l.SetSortingOrder(order);
    std::string mat;
    // The material is named like a sprite and looked up with Sprites::Get; an empty name skips the
    // lookup.
    if (p.String("material", mat) && !mat.empty()) l.SetMaterial(Sprites::Get(mat));
    ReadEnabled(p, l);
    return p.Finish(error);
}

}  // namespace

// The strings are the type names that data must use to reach each builder.
void RegisterRenderTypes() {
    ComponentTypes::Register("Camera", BuildCamera);
    ComponentTypes::Register("SpriteRenderer", BuildSpriteRenderer);
    ComponentTypes::Register("SortingGroup", BuildSortingGroup);
    ComponentTypes::Register("LineRenderer", BuildLineRenderer);
}

}  // namespace engine::render
