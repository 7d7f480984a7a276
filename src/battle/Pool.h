#pragma once

#include <string_view>

#include "engine/GameObject.h"

// Template instantiation by kind: "prefab/<type>/<name>" under the layer of that kind.
namespace qm::Pool {

// The new object, or null when no such template exists.
engine::GameObject* getObj(std::string_view item_type, std::string_view item_name);

}  // namespace qm::Pool
