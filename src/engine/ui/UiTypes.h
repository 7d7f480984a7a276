#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/PropReader.h"
#include "engine/ui/UiEvent.h"

// The interface's component kinds for layout and template files (registered with
// ComponentTypes by Presentation::RegisterComponentTypes), and the reader of listener lists,
// shared with game components that carry events of their own.
namespace engine::ui {

void RegisterUiTypes();

// Reads a listener list ("onClick": [{"action": "SetActive", "target": "../panel", "arg": false,
// "dynamic": false}]) into an event; targets are linked once the file's objects exist.
template <class... Args>
void ReadListeners(assets::PropReader& p, const char* key, GameObject& owner, UiEvent<Args...>& event);

// Implementation detail of ReadListeners: validates the list and links each call.
void ReadPersistentCalls(assets::PropReader& p, const char* key, GameObject& owner,
                         std::function<void(PersistentCall)> add);

template <class... Args>
void ReadListeners(assets::PropReader& p, const char* key, GameObject& owner, UiEvent<Args...>& event) {
    ReadPersistentCalls(p, key, owner, [&event](PersistentCall c) { event.AddPersistent(std::move(c)); });
}

}  // namespace engine::ui
