#include "battle/Map.h"

#include "battle/Lifetower.h"
#include "battle/Minimap.h"
#include "battle/ScreenScroll.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/nav/NavMeshData.h"
#include "engine/render/SpriteRenderer.h"
#include "playerdata/userData_decks.h"

namespace qm::Map {
namespace {

engine::GameObject* Layout() {
    engine::GameObject* ingame = v::trIngame();
    return ingame ? engine::Get(*ingame, "layout") : nullptr;
}

// Every child of "layout" of that name (a destroyed one lingers until the end of the frame).
void DestroyUnderLayout(const char* name) {
    engine::GameObject* layout = Layout();
    if (!layout) return;
    for (engine::GameObject* o : layout->Children())
        if (o->name() == name && !o->IsBeingDestroyed()) engine::Destroy(*o);
}

// Makes a fresh copy under "layout" active at scale 10 and names it.
void Place(engine::GameObject& obj, const char* name) {
    obj.SetLocalScale(v::default_size);
    obj.SetName(name);
    obj.SetActive(true);
}

}  // namespace

void Init(std::string_view map_type, int map_id) {
    DestroyUnderLayout("map");
    DestroyUnderLayout("base");
    Make_bg(map_type, map_id);
    Make_lifetower(userData::selected_lifeTowerId());
    engine::GameObject* cam = v::trCam();
    if (cam && objLifetower) {
        const engine::Vec3 tower = objLifetower->position();
        cam->SetPosition({tower.x, tower.y, cam->position().z});
    }
    Minimap::Init();
}

void Make_bg(std::string_view map_type, int map_id) {
    const std::string id = std::to_string(map_id);
    const std::string mapPath = path_map + std::string(map_type) + "/" + id;
    const std::string navPath = path_map + std::string(map_type) + "/nav/" + id;
    engine::GameObject* layout = Layout();
    if (!layout) return;
    engine::GameObject* map = engine::Instantiate(mapPath, layout, v::zero);
    if (!map) return;
    Place(*map, "map");
    map->SetLocalPosition(v::zero);
    objMap = map;
    spawnPoints.clear();
    if (engine::GameObject* tombs = engine::Get(*map, "tombs"))
        for (engine::GameObject* tomb : tombs->Children()) spawnPoints.emplace_back(tomb);
    if (engine::GameObject* colNav = engine::Get(*map, "nav/col_nav"))
        for (engine::GameObject* c : colNav->Children())
            if (auto* sprite = c->GetComponent<engine::render::SpriteRenderer>())
                sprite->SetColor(v::color_trans);
    objLimit = engine::Get(*map, "limit");
    for (const char* child :
         {"outside", "nav/col_nav", "nav", "nav/field", "tombs", "pos_base", "decoration"})
        if (engine::GameObject* o = engine::Get(*map, child)) o->SetActive(true);
    std::shared_ptr<const engine::NavMeshData> data = engine::NavMeshData::Load(navPath);
    tool::tshow("NAV PATH : " + navPath + " : " + (data ? data->name() : std::string("none")));
    engine::NavMesh::RemoveNavMeshData(navMeshDataInstance);
    navMeshDataInstance = engine::NavMesh::AddNavMeshData(data);
    Show_limit(false);
}

void Make_lifetower(int tower_id) {
    DestroyUnderLayout("lifetower");
    engine::GameObject* layout = Layout();
    engine::GameObject* map = objMap.Get();
    engine::GameObject* base = map ? engine::Get(*map, "pos_base") : nullptr;
    if (!layout) return;
    const engine::Vec3 at = base ? base->position() : v::zero;
    engine::GameObject* tower = engine::Instantiate(path_lifetower + std::to_string(tower_id), layout, at);
    if (!tower) return;
    Place(*tower, "lifetower");
    tower->SetPosition(at);
    if (engine::GameObject* selector = engine::Get(*tower, "selector")) selector->SetActive(false);
    objLifetower = tower;
    Lifetower* behaviour = tower->GetComponent<Lifetower>();
    if (!behaviour) behaviour = &tower->AddComponent<Lifetower>();
    behaviour->Init(tower_id);
}

void Show_limit(bool b) {
    if (engine::GameObject* limit = objLimit.Get()) limit->SetActive(b);
}

engine::Vec2 pos_base() {
    engine::GameObject* tower = objLifetower.Get();
    engine::GameObject* centre = tower ? engine::Find(*tower, "pos_center") : nullptr;
    return centre ? centre->position().xy() : engine::Vec2{};
}

std::optional<engine::Vec2> spawnPoint_random() {
    if (spawnPoints.empty()) return std::nullopt;
    const int i = engine::Random::Game().Range(0, static_cast<int>(spawnPoints.size()));
    engine::GameObject* p = spawnPoints[static_cast<size_t>(i)].Get();
    return p ? p->position().xy() : engine::Vec2{};
}

void End() {
    Minimap::End();
    DestroyUnderLayout("map");
    DestroyUnderLayout("base");
    spawnPoints.clear();
    objMap.Reset();
    objLifetower.Reset();
    objLimit.Reset();
    engine::NavMesh::RemoveNavMeshData(navMeshDataInstance);
    if (engine::GameObject* host = v::trSystem())
        if (ScreenScroll* scroll = host->GetComponent<ScreenScroll>()) engine::Destroy(*scroll);
}

}  // namespace qm::Map
