/*
 * Maps a kind and a name to a template path, chooses the parent layer for that kind and
 * instantiates the template there. For an effect the template itself is inspected first, because
 * its contents decide the layer. An unknown kind returns null before anything is created.
 */
#include "battle/Pool.h"

#include <string>

#include "core/v.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace qm::Pool {
namespace {

bool HoldsInterfaceGraphic(const engine::GameObject& obj) {
    return obj.GetComponentInChildren<engine::ui::Text>(true) ||
           obj.GetComponentInChildren<engine::ui::Image>(true);
}

}  // namespace

engine::GameObject* getObj(std::string_view item_type, std::string_view item_name) {
    std::string path = "prefab/" + std::string(item_type) + "/" + std::string(item_name);
    // A soldier's template sits one level deeper: type "soldier" with name "a" gives
    // "prefab/soldier/a/obj", while type "boss" gives "prefab/boss/a".
    if (item_type == "soldier") path += "/obj";
    engine::GameObject* parent = nullptr;
    if (item_type == "zombie" || item_type == "base" || item_type == "boss" || item_type == "soldier") {
        parent = v::trUnits();
    } else if (item_type == "fx") {
        const engine::GameObject* t = engine::Templates::Get(path);
        if (!t) return nullptr;
        parent = HoldsInterfaceGraphic(*t) ? v::trInstanceUI() : v::trFxs();
    } else if (item_type == "ui") {
        parent = v::trInstanceUI();
    } else if (item_type == "bullet") {
        if (!engine::Templates::Exists(path)) return nullptr;
        parent = v::trIngame();
    } else {
        return nullptr;
    }
    // The parent is not tested here, so a layer that was not found reaches Instantiate as null.
    engine::GameObject* obj = engine::Instantiate(path, parent, v::zero);
    if (!obj) return nullptr;
    obj->SetLocalScale(v::one);
    obj->SetName(std::string(item_name));
    return obj;
}

}  // namespace qm::Pool
