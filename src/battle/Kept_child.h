#pragma once

#include <cassert>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace qm {

// The first child of `parent` named `name`, as Find(parent, name) answers it, for lookups
// made every frame or every hit: the child kept in `kept` from an earlier call is answered
// while it lives, keeps the name and stays under `parent`; otherwise the child is looked up
// again and kept. New children go last and the battle moves no child ahead of a sibling of
// the same name, so the kept child stays the first of its name while it stays there.
inline engine::GameObject* Kept_child(const engine::GameObject& parent, std::string_view name,
                                      engine::Ref<engine::GameObject>& kept) {
    assert(name.find('/') == std::string_view::npos && "one name, not a path");
    if (engine::GameObject* k = kept.Get())
        if (k->parent() == &parent && k->name() == name) return k;
    engine::GameObject* found = engine::Find(parent, name);
    kept = found;
    return found;
}

}  // namespace qm
