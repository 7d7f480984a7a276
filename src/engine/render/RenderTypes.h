#pragma once

// The world-drawing component kinds for layout and template files: Camera, SpriteRenderer,
// SortingGroup and LineRenderer (registered with ComponentTypes).
namespace engine::render {

void RegisterRenderTypes();

}  // namespace engine::render
