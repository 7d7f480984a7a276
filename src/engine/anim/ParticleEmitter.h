#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

// A simple particle effect in the world: particles leave the object's position at a rate
// per second (and in a burst at each start), travel in a direction within a spread at a
// speed, fall with gravity, and fade and grow from their start colour and size to their
// end ones over their lifetime. Runs on the game clock. Its random source is its own (seeded
// by `seed` at each Play when the seed changed), so effects never disturb the game's random
// sequence.
namespace engine::anim {

class ParticleEmitter : public render::WorldRenderer {
  public:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, lifetime = 1;
    };

    // Settings (world units, seconds, degrees).
    bool playOnAwake = true;
    bool loop = true;
    float duration = 1;
    float rate = 10;
    int burst = 0;
    int maxParticles = 100;
    float lifetimeMin = 1, lifetimeMax = 1;
    float speedMin = 1, speedMax = 1;
    float angle = 90;    // 0 = +x, 90 = up
    float spread = 360;  // full width of the cone
    float startSize = 0.2f, endSize = 0.2f;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
    float gravity = 0;  // world units per second squared, downwards
    bool worldSpace = true;
    uint64_t seed = 1;
    std::shared_ptr<const render::Sprite> sprite;

    void Play();
    void Stop();  // no new particles; live ones finish
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

    void Awake() override;
    void Update() override;
    void DrawWorld(render::Painter& painter, const render::CameraView& view) override;

  private:
    std::vector<Particle> particles_;
    Random random_{1};
    bool seeded_ = false;
    uint64_t seededWith_ = 0;
    bool playing_ = false;
    float elapsed_ = 0, owed_ = 0;
};

}  // namespace engine::anim
