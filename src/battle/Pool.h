#pragma once

#include <string_view>

#include "engine/GameObject.h"

// Template instantiation by kind: a new object from "prefab/<type>/<name>" ("…/obj" for a
// soldier) under the layer where objects of that kind live. It keeps nothing: every call makes
// a new object, and the caller hides or destroys it.
namespace qm::Pool {

// The new object at the origin with scale 1, named item_name; null for a kind without a layer
// or a missing "bullet" template. Units, bosses and bases go under "layout/units", bullets under
// the battle world, "ui" under the interface instance layer, "fx" there when it holds an
// interface text or image, otherwise under "layout/fx".
engine::GameObject* getObj(std::string_view item_type, std::string_view item_name);

}  // namespace qm::Pool
