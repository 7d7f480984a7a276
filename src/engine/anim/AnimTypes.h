#pragma once

// The animation component kinds for layout and template files: Animator and
// ParticleEmitter (registered with ComponentTypes).
namespace engine::anim {

void RegisterAnimTypes();

}  // namespace engine::anim
