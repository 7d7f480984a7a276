#include "battle/Minimap.h"

#include "battle/Enemy.h"
#include "battle/Map.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"

namespace qm::Minimap {
namespace {

// The enemy each dot follows, by the unique id Add_enemy was given (the keys of `pools`).
std::map<int, engine::Ref<Enemy>> followed;
const engine::StartValues followedStart{followed};

bool SetUp() {
    if (tr) return true;
    engine::GameObject* ui = v::trUI_new();
    engine::GameObject* panel = ui ? engine::Get(*ui, "window/hud_ingame/top/leftTop/minimap") : nullptr;
    if (!panel) return false;
    tr = panel;
    imgScreen = engine::Get(*panel, "imgScreen");
    pointBase = engine::Get(*panel, "base");
    engine::GameObject* hidden = v::trInstanceUI_full();
    for (auto [name, slot] : {std::pair{"enemy", &templateEnemy}, std::pair{"tomb", &templateTomb}}) {
        engine::GameObject* t = engine::Get(*panel, name);
        *slot = t;
        if (!t) continue;
        if (hidden) t->SetParent(*hidden, false);
        t->SetActive(false);
    }
    return true;
}

// The field size of the loaded map: twice the extents of its "nav/field" sprite.
void ReadFieldSize() {
    engine::GameObject* map = Map::objMap.Get();
    engine::GameObject* field = map ? engine::Find(*map, "nav/field") : nullptr;
    auto* sprite = field ? field->GetComponent<engine::render::SpriteRenderer>() : nullptr;
    if (!sprite) return;
    const engine::Vec2 e = sprite->boundsExtents();
    mapWidth = e.x * 2;
    mapHeight = e.y * 2;
}

engine::ui::RectTransform* Rect(engine::GameObject* obj) {
    return obj ? obj->GetComponent<engine::ui::RectTransform>() : nullptr;
}

// A copy of a dot template under the panel, active, at scale 1.
engine::GameObject* NewDot(engine::GameObject* templ) {
    engine::GameObject* panel = tr.Get();
    if (!templ || !panel) return nullptr;
    engine::GameObject& dot = engine::Instantiate(*templ, panel);
    dot.SetLocalScale(v::one);
    dot.SetActive(true);
    return &dot;
}

}  // namespace

void Init() {
    if (!SetUp()) return;
    ReadFieldSize();
    if (engine::GameObject* base = pointBase.Get())
        if (engine::GameObject* tower = Map::objLifetower.Get())
            UpdateMinimapPosition(tower->position().xy(), *base);
    for (const auto& point : Map::spawnPoints) {
        engine::GameObject* p = point.Get();
        if (!p) continue;
        if (engine::GameObject* dot = NewDot(templateTomb.Get()))
            UpdateMinimapPosition(p->position().xy(), *dot);
    }
    if (engine::GameObject* host = v::trSystem())
        if (!host->GetComponent<Minimap_tracker>()) host->AddComponent<Minimap_tracker>();
    isActive = true;
}

void Add_enemy(int uId, Enemy& enemy) {
    if (!SetUp()) return;
    engine::GameObject* dot = NewDot(templateEnemy.Get());
    if (!dot) return;
    auto it = pools.find(uId);
    if (it != pools.end()) {
        if (engine::GameObject* old = it->second.Get()) engine::Destroy(*old);
        it->second = dot;
    } else {
        pools.emplace(uId, dot);
    }
    followed[uId] = engine::Ref<Enemy>(enemy);
}

void Remove_enemy(int uId) {
    auto it = pools.find(uId);
    if (it == pools.end()) return;
    if (engine::GameObject* dot = it->second.Get()) engine::Destroy(*dot);
    pools.erase(it);
    followed.erase(uId);
}

void End() {
    isActive = false;
    if (engine::GameObject* host = v::trSystem())
        if (Minimap_tracker* tracker = host->GetComponent<Minimap_tracker>()) engine::Destroy(*tracker);
    if (engine::GameObject* panel = tr.Get())
        for (engine::GameObject* child : panel->Children())
            if (child->name() != "imgScreen" && child->name() != "base") engine::Destroy(*child);
    pools.clear();
    followed.clear();
}

namespace {

// Places a dot for a world point on a panel of size s and pivot p.
void PlaceDot(engine::Vec2 world, engine::GameObject& dot, engine::Vec2 s, engine::Vec2 p) {
    engine::ui::RectTransform* rect = Rect(&dot);
    if (!rect || mapWidth <= 0 || mapHeight <= 0) return;
    const engine::Vec2 at{s.x * ((world.x + mapWidth / 2) / mapWidth) - s.x * (1 - p.x),
                          s.y * ((world.y + mapHeight / 2) / mapHeight) - s.y * (1 - p.y)};
    // A dot already there is left alone, so an enemy standing still marks nothing for layout.
    if (rect->anchoredPosition() != at) rect->SetAnchoredPosition(at);
}

// Each followed enemy that is still under the enemy layer with its id, with its dot; both maps
// are ordered by id and walked side by side.
template <class F>
void EachFollowed(const engine::GameObject& enemies, F&& visit) {
    auto dot = pools.begin();
    for (const auto& [uId, ref] : followed) {
        while (dot != pools.end() && dot->first < uId) ++dot;
        if (dot == pools.end()) return;
        if (dot->first != uId) continue;
        Enemy* enemy = ref.Get();
        engine::GameObject* d = dot->second.Get();
        if (enemy && d && enemy->uId == uId && enemy->gameObject().parent() == &enemies) visit(*enemy, *d);
    }
}

}  // namespace

void UpdateMinimapPosition(engine::Vec2 world, engine::GameObject& dot) {
    if (engine::ui::RectTransform* panel = Rect(tr.Get()))
        PlaceDot(world, dot, panel->rect().size(), panel->pivot());
}

void UpdateCameraView() {
    engine::ui::RectTransform* panel = Rect(tr.Get());
    engine::ui::RectTransform* view = Rect(imgScreen.Get());
    engine::render::Camera* cam = v::cam();
    if (!panel || !view || !cam || mapWidth <= 0 || mapHeight <= 0) return;
    const engine::Vec2 s = panel->rect().size();
    const engine::Vec2 c = cam->gameObject().position().xy();
    const float o = cam->orthographicSize(), a = cam->aspect();
    view->SetAnchoredPosition({s.x * ((c.x + mapWidth / 2) / mapWidth) - s.x / 2,
                               s.y * ((c.y + mapHeight / 2) / mapHeight) - s.y / 2});
    view->SetSizeDelta({s.x * 2 * o * a / mapWidth, s.y * 2 * o / mapHeight});
}

}  // namespace qm::Minimap

namespace qm {

void Minimap_tracker::Update() {
    if (!Minimap::isActive) return;
    timer += static_cast<float>(engine::Time::unscaledDeltaTime());
    if (timer <= 1) return;
    engine::GameObject* panelObj = Minimap::tr.Get();
    engine::ui::RectTransform* panel =
        panelObj ? panelObj->GetComponent<engine::ui::RectTransform>() : nullptr;
    engine::GameObject* enemies = v::trEnemy();
    if (panel && enemies) {
        // The panel stays as it is while the dots move.
        const engine::Vec2 size = panel->rect().size(), pivot = panel->pivot();
        Minimap::EachFollowed(*enemies, [&](Enemy& enemy, engine::GameObject& dot) {
            Minimap::PlaceDot(enemy.gameObject().position().xy(), dot, size, pivot);
        });
    }
    Minimap::UpdateCameraView();
}

}  // namespace qm
