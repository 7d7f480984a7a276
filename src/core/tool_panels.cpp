// The panel, label, grade-name and position half of the utility library.
#include <algorithm>

#include "core/Hooks.h"
#include "core/SelfHider_window.h"
#include "core/states.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace qm::tool {
namespace {

// Both offsets get the same vector, so a rect panel is shifted without being resized. A panel
// without a RectTransform is left as it is.
void SetOffsets(engine::GameObject& panel, engine::Vec2 both) {
    if (auto* rt = panel.GetComponent<engine::ui::RectTransform>()) {
        rt->SetOffsetMin(both);
        rt->SetOffsetMax(both);
    }
}

// The window sounds have no clip: the request only leaves a note in the debug log.
void RequestWindowSound() {
    tshow("$ need fix ");
}

// A case-sensitive search anywhere in the name: "block_3" and "roadblock" both count.
bool NameHasBlock(const engine::Collider& c) {
    return c.gameObject().name().find("block") != std::string::npos;
}

}  // namespace

// Called while tshow handles a line, so writing to the log from here would re-enter it. Without an
// active canvas or the label the text is dropped.
void ShowDebugPanel(const std::string& panelText) {
    engine::GameObject* canvas = engine::FindActive("canvas");
    if (!canvas) return;
    engine::GameObject* label = engine::Find(*canvas, "debug_log/scrollview/viewport/content/t");
    if (!label) return;
    if (auto* t = label->GetComponent<engine::ui::Text>()) t->SetText(panelText);
}

// The offsets are written after the position so that they decide where a rect panel ends up, and
// the panel becomes active only once it is in place.
void ShowLayout(engine::GameObject& panel) {
    panel.SetPosition({0, 0, 0});
    SetOffsets(panel, {0, 0});
    panel.SetActive(true);
}

// The shift grows with the screen: at a width of 1080 the horizontal offsets are -216000.
void HideLayout(engine::GameObject& panel) {
    panel.SetPosition({0, 0, 0});
    SetOffsets(panel, {-200.0f * static_cast<float>(engine::render::Screen::width()), 0});
    panel.SetActive(false);
}

// Moves the panel by position alone; the rect offsets and states::openedWindows are not touched,
// so it pairs with Hide_window and not with HideLayout.
void Show_window(engine::GameObject& panel) {
    panel.SetPosition({0, 0, 0});
    panel.SetActive(true);
    RequestWindowSound();
}

void Hide_window(engine::GameObject& panel) {
    panel.SetActive(false);
    panel.SetPosition(v::pos_hide);
    RequestWindowSound();
}

void ShowWindow(const std::string& name, engine::GameObject& panel) {
    auto& w = states::openedWindows;
    if (std::find(w.begin(), w.end(), name) == w.end()) w.push_back(name);
    // A hider left from a recent HideWindow would still hide the panel after it has reopened.
    if (auto* hider = panel.GetComponent<SelfHider_window>()) engine::Destroy(*hider);
    ShowLayout(panel);
    if (auto* anim = panel.GetComponent<engine::anim::Animator>()) anim->Play("show", -1, 0.0f);
    RequestWindowSound();
}

void HideWindow(const std::string& name, engine::GameObject& panel) {
    if (engine::GameObject* close = engine::Find(panel, "layout/btn_close")) close->SetActive(false);
    auto& w = states::openedWindows;
    // The name leaves the list at once, though the panel stays visible until the hider's 0.2 s are
    // over. An unlisted name changes nothing.
    w.erase(std::remove(w.begin(), w.end(), name), w.end());
    if (auto* hider = panel.GetComponent<SelfHider_window>()) {
        engine::Destroy(*hider);
        return;
    }
    if (auto* anim = panel.GetComponent<engine::anim::Animator>()) anim->Play("hide", -1, 0.0f);
    panel.AddComponent<SelfHider_window>().Init(0.2f);
}

void InitObjInParent(engine::GameObject& obj, engine::GameObject& parent) {
    obj.SetParent(parent, false);
    obj.SetLocalScale({1, 1, 1});
    obj.SetActive(true);
}

void SetLabel(engine::ui::Text& label, std::string text) {
    label.SetText(std::move(text));
    // A label with a fontFixer gets the text but keeps its font; for the others, comparing names
    // avoids setting the same font again.
    if (label.gameObject().GetComponent<fontFixer>()) return;
    std::string f = v::font();
    if (!label.font() || label.font()->name != f) label.SetFont(f);
}

std::string GetGradeName(int gradeId) {
    int id = GradeNameTextId(gradeId);
    return id < 0 ? "" : core_hooks::strUI(id);
}

std::string getDisplayString_upgrade_key(std::string_view statKey) {
    int id = UpgradeKeyTextId(statKey);
    return id < 0 ? ToUpper(statKey) : core_hooks::strUI(id);
}

// Without a camera the x and y come back unconverted, as in the three functions below.
engine::Vec2 Pos_worldToScreen(engine::Vec3 world) {
    engine::render::Camera* c = v::cam();
    return c ? c->WorldToScreenPoint(world).xy() : world.xy();
}

engine::Vec3 Pos_screenToWorld(engine::Vec3 screen) {
    engine::render::Camera* c = v::cam();
    engine::Vec3 w = c ? c->ScreenToWorldPoint(screen) : screen;
    return {w.x, w.y, 0};
}

engine::Vec2 Pos_screenToViewport(engine::Vec3 screen) {
    engine::render::Camera* c = v::cam();
    return c ? c->ScreenToViewportPoint(screen).xy() : screen.xy();
}

engine::Vec2 Pos_viewportToWorld(engine::Vec3 viewport) {
    engine::render::Camera* c = v::cam();
    return c ? c->ViewportToWorldPoint(viewport).xy() : viewport.xy();
}

bool isBlockedWay(engine::Vec2 start, engine::Vec2 end) {
    blockedWayStartPos = start;
    engine::Vec2 d = end - start;
    // The ray is exactly as long as the way, so blocks beyond the end do not count: from (0, 0) to
    // (3, 4) it runs along (0.6, 0.8) for 5 units.
    for (const auto& hit : engine::Physics2D::RaycastAll(start, d.Normalized(), d.Length()))
        if (hit.collider && NameHasBlock(*hit.collider)) return true;
    return false;
}

bool isInBlock(engine::Vec2 point) {
    for (engine::Collider* c : engine::Physics2D::OverlapPointAll(point))
        if (NameHasBlock(*c)) return true;
    return false;
}

}  // namespace qm::tool
