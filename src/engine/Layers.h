#pragma once

#include <string>
#include <string_view>

// Named object layers (0..31). The physics collision matrix and the layer masks of queries
// are written in these ids; files and code name layers by text.
namespace engine::Layers {

inline constexpr int kCount = 32;
// The built-in names: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5,
// then the game's own: "nav" 8, "unit" 9, "touch" 10, "enemy" 11, "enemy_hitbox" 12,
// "bullet" 13, "field" 14, "block" 15.
// The id of a name, or -1 when unknown.
int Id(std::string_view name);
// The name of an id, or empty.
std::string Name(int id);
// Adds a name at the first free id (or answers its id when it exists); -1 when full.
int Add(std::string_view name);
// A mask with the bits of the named layers; unknown names add nothing.
unsigned Mask(std::initializer_list<std::string_view> names);

}  // namespace engine::Layers
