/*
 * Builds navigation data from the areas under a game object and loads it by path. Load asks the
 * running system's cache first, then derives the map's template path, finds that template's "nav"
 * child and hands it to Build. Build collects outlines and settings and leaves the geometry to
 * NavMeshBuilder. Failures are logged and answered with null.
 */
#include "engine/nav/NavMeshData.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSystem.h"

namespace engine {

NavMeshData::NavMeshData(std::string name, NavMeshBuildSettings settings, detail::NavTileSet tiles)
    : name_(std::move(name)), settings_(settings), tiles_(std::move(tiles)) {}

size_t NavMeshData::compressedBytes() const {
    size_t n = 0;
    for (const auto& l : tiles_.layers) n += l.data.size();
    return n;
}

std::shared_ptr<const NavMeshData> NavMeshData::Build(const GameObject& navRoot, std::string name) {
    NavMeshBuildSettings settings;
    // Without a NavSurface on the root the default build settings apply.
    if (const auto* surface = navRoot.GetComponent<NavSurface>()) settings = surface->settings;
    std::vector<detail::NavShape> shapes;
    for (const NavArea* area : navRoot.GetComponentsInChildren<NavArea>(true)) {
        // Areas whose component is switched off contribute neither ground nor holes.
        if (!area->enabled()) continue;
        shapes.push_back({area->WorldOutline(), area->walkable});
    }
    detail::NavTileSet tiles;
    std::string error;
    if (!detail::NavMeshBuilder::Build(settings, shapes, tiles, error)) {
        LogError("Navigation data '" + name + "' cannot be built from '" + navRoot.Path() + "': " + error);
        return nullptr;
    }
    return std::make_shared<const NavMeshData>(std::move(name), settings, std::move(tiles));
}

// Drops the "nav" folder just before the id: "maps/nav/12" gives "maps/12", and "nav/12" gives
// "12". An empty id, or another folder such as "maps/xnav/12", gives an empty string, which Load
// treats as an error.
std::string NavMeshData::MapPathOf(std::string_view navPath) {
    size_t slash = navPath.rfind('/');
    if (slash == std::string_view::npos) return {};
    std::string_view head = navPath.substr(0, slash);
    std::string_view id = navPath.substr(slash + 1);
    if (id.empty()) return {};
    if (head == "nav") return std::string(id);
    constexpr std::string_view kNav = "/nav";
    if (head.size() < kNav.size() || head.substr(head.size() - kNav.size()) != kNav) return {};
    return std::string(head.substr(0, head.size() - kNav.size())) + "/" + std::string(id);
}

std::shared_ptr<const NavMeshData> NavMeshData::Load(std::string_view path) {
    // Loading works without a runtime too; the data is then built afresh on each call.
    auto* system = Runtime::Current() ? &detail::NavSystem::Get() : nullptr;
    if (system)
        if (auto cached = system->CachedData(path)) return cached;
    std::string mapPath = MapPathOf(path);
    if (mapPath.empty()) {
        LogError("Navigation data '" + std::string(path) + "': not a map's navigation path (…/nav/<id>)");
        return nullptr;
    }
    const GameObject* map = Templates::Get(mapPath);
    if (!map) {
        LogError("Navigation data '" + std::string(path) + "': no map template '" + mapPath + "'");
        return nullptr;
    }
    const GameObject* nav = Find(*map, "nav");
    if (!nav) {
        LogError("Navigation data '" + std::string(path) + "': the map '" + mapPath +
                 "' has no child \"nav\"");
        return nullptr;
    }
    auto data = Build(*nav, std::string(path));
    // Only successful builds are cached, under the same path the lookup uses, so a failed load is
    // tried again next time.
    if (data && system) system->CacheData(std::string(path), data);
    return data;
}

}  // namespace engine
