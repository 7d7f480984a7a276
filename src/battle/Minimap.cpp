#include "battle/Minimap.h"

#include <algorithm>
#include <vector>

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

// The enemy each dot follows, ordered by the unique id Add_enemy was given (the keys of
// `pools`), with the dot and its rectangle. The tracker walks this list every frame, so it
// holds plain pointers: an enemy that has awoken is dropped by its own OnDestroy (Forget), which
// then always runs before it is freed; a dot lives until Add_enemy, Remove_enemy or End destroy
// it, or its panel goes. Only an enemy added before it awoke keeps its handle asked each frame.
struct Followed {
    int uId = 0;
    Enemy* enemy = nullptr;
    engine::ui::RectTransform* rect = nullptr;  // the dot's
    bool asked = false;         // an enemy that may never get its OnDestroy: `handle` is asked
    engine::Ref<Enemy> handle;  // set only then
};
std::vector<Followed> followed;
const engine::StartValues followedStart{followed};

std::vector<Followed>::iterator FollowedAt(int uId) {
    return std::lower_bound(followed.begin(), followed.end(), uId,
                            [](const Followed& f, int id) { return f.uId < id; });
}

void Unfollow(int uId) {
    auto it = FollowedAt(uId);
    if (it != followed.end() && it->uId == uId) followed.erase(it);
}

bool SetUp() {
    if (tr) return true;
    engine::GameObject* ui = v::trUI_new();
    engine::GameObject* panel = ui ? engine::Get(*ui, "window/hud_ingame/top/leftTop/minimap") : nullptr;
    if (!panel) return false;
    // A panel found anew means the one before went, and every dot with it: no kept rectangle
    // of those may be walked again.
    followed.clear();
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
    Followed f{uId, &enemy, Rect(dot), false, nullptr};
    // An enemy on an active object has awoken, so its OnDestroy will drop it.
    if (!enemy.gameObject().activeInHierarchy()) {
        f.asked = true;
        f.handle = enemy;
    }
    auto at = FollowedAt(uId);
    if (at != followed.end() && at->uId == uId)
        *at = std::move(f);
    else
        followed.insert(at, std::move(f));
}

void Forget(const Enemy& enemy) {
    auto at = FollowedAt(enemy.uId);
    if (at == followed.end() || at->enemy != &enemy)
        at = std::find_if(followed.begin(), followed.end(),
                          [&](const Followed& f) { return f.enemy == &enemy; });
    if (at != followed.end()) followed.erase(at);
}

void Remove_enemy(int uId) {
    auto it = pools.find(uId);
    if (it == pools.end()) return;
    if (engine::GameObject* dot = it->second.Get()) engine::Destroy(*dot);
    pools.erase(it);
    Unfollow(uId);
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

// Places a dot (its rectangle) for a world point on a panel of size s and pivot p.
void PlaceDot(engine::Vec2 world, engine::ui::RectTransform& rect, engine::Vec2 s, engine::Vec2 p) {
    if (mapWidth <= 0 || mapHeight <= 0) return;
    const engine::Vec2 at{s.x * ((world.x + mapWidth / 2) / mapWidth) - s.x * (1 - p.x),
                          s.y * ((world.y + mapHeight / 2) / mapHeight) - s.y * (1 - p.y)};
    // A dot already there is left alone, so an enemy standing still marks nothing for layout.
    if (rect.anchoredPosition() != at) rect.SetAnchoredPosition(at);
}

// Each followed enemy that is still under the enemy layer with its id, with its dot.
template <class F>
void EachFollowed(const engine::GameObject& enemies, F&& visit) {
    // The enemies, their objects and the dots lie all over the heap: their memory is asked for
    // a few entries ahead, an object once its enemy or dot has arrived. Only an awoken enemy
    // (not `asked`) is sure to live, so only its object is reached through it; a dot lives
    // while the panel stands, which the caller holds.
    constexpr size_t kEnemyAhead = 8, kObjectAhead = 4;
    const size_t n = followed.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kEnemyAhead < n) {
            __builtin_prefetch(followed[i + kEnemyAhead].enemy);
            __builtin_prefetch(followed[i + kEnemyAhead].rect);
        }
        if (i + kObjectAhead < n) {
            const Followed& ahead = followed[i + kObjectAhead];
            if (!ahead.asked) __builtin_prefetch(&ahead.enemy->gameObject());
            if (ahead.rect) __builtin_prefetch(&ahead.rect->gameObject());
        }
        const Followed& f = followed[i];
        if (!f.rect || (f.asked && !f.handle)) continue;
        Enemy& enemy = *f.enemy;
        if (enemy.uId == f.uId && enemy.gameObject().parent() == &enemies) visit(enemy, *f.rect);
    }
}

}  // namespace

void UpdateMinimapPosition(engine::Vec2 world, engine::GameObject& dot) {
    engine::ui::RectTransform* panel = Rect(tr.Get());
    engine::ui::RectTransform* rect = Rect(&dot);
    if (panel && rect) PlaceDot(world, *rect, panel->rect().size(), panel->pivot());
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
        // The dots are the panel's children: while it stands, so do they.
        Minimap::EachFollowed(*enemies, [&](Enemy& enemy, engine::ui::RectTransform& dot) {
            Minimap::PlaceDot(enemy.gameObject().position().xy(), dot, size, pivot);
        });
    }
    Minimap::UpdateCameraView();
}

}  // namespace qm
