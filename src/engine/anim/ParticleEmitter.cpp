/*
 * Spawns, moves and draws particles held in one vector. Play resets the schedule and fires the
 * burst, and Update moves the live particles, drops the expired ones and emits new ones from the
 * rate. New particles come from Emit, which keeps to maxParticles. DrawWorld works out size and
 * colour from each particle's age, so neither is stored.
 */
#include "engine/anim/ParticleEmitter.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Painter.h"

namespace engine::anim {

void ParticleEmitter::Awake() {
    if (playOnAwake) Play();
}

void ParticleEmitter::Play() {
    // A new seed given since the last start takes effect now.
    if (!seeded_ || seededWith_ != seed) {
        // Seeding only on a changed seed lets a second Play carry on the random sequence instead
        // of repeating the same particles.
        random_.Seed(seed);
        seeded_ = true;
        seededWith_ = seed;
    }
    playing_ = true;
    elapsed_ = 0;
    owed_ = 0;
    if (burst > 0) Emit(burst);
}

void ParticleEmitter::Stop() {
    playing_ = false;
}
void ParticleEmitter::Clear() {
    particles_.clear();
}

void ParticleEmitter::Emit(int count) {
    // Emit may be called without a Play before it, so it seeds for itself.
    if (!seeded_) {
        random_.Seed(seed);
        seeded_ = true;
        seededWith_ = seed;
    }
    // In world space a particle keeps an absolute position and stays behind when the object moves.
    // Otherwise it keeps an offset, to which DrawWorld adds the object's position.
    Vec2 origin = worldSpace ? gameObject().position().xy() : Vec2{};
    // Particles beyond the limit are dropped, not made up for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // An angle of 90 with a spread of 60 gives directions from 60 to 120 degrees.
        float a = (angle + random_.Range(-spread * 0.5f, spread * 0.5f)) * kDegToRad;
        float v = random_.Range(speedMin, speedMax);
        Particle p;
        p.position = origin;
        p.velocity = {std::cos(a) * v, std::sin(a) * v};
        // The lower limit keeps the division by lifetime in DrawWorld away from zero.
        p.lifetime = std::max(0.001f, random_.Range(lifetimeMin, lifetimeMax));
        particles_.push_back(p);
    }
}

void ParticleEmitter::Update() {
    float dt = static_cast<float>(Time::deltaTime());
    // Live particles move before new ones are emitted, so a new one is first drawn at its origin
    // with age 0.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    elapsed_ += dt;
    owed_ += rate * dt;
    // Whole particles are emitted and the fraction is carried over: a rate of 10 at 1/60 s owes
    // about 0.17 per frame, so one appears about every sixth frame.
    int n = static_cast<int>(owed_);
    owed_ -= static_cast<float>(n);
    Emit(n);
    if (elapsed_ >= duration) {
        if (loop) {
            // Subtracting the duration, not setting 0, keeps the overshoot, so bursts hold their
            // rhythm.
            elapsed_ -= duration;
            if (burst > 0) Emit(burst);
        } else {
            playing_ = false;
        }
    }
}

void ParticleEmitter::DrawWorld(render::Painter& painter, const render::CameraView& view) {
    Vec2 origin = worldSpace ? Vec2{} : gameObject().position().xy();
    float ppu = view.pixelsPerUnit();
    for (const Particle& p : particles_) {
        float t = std::min(1.0f, p.age / p.lifetime);
        // Half the edge in pixels: a size of 0.2 at 100 pixels per unit reaches 10 pixels to each
        // side of the centre.
        float size = (startSize + (endSize - startSize) * t) * 0.5f * ppu;
        Color c{
            startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
            startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
        Vec2 s = view.ToScreen(origin + p.position);
        Vec2 q[4] = {{s.x - size, s.y - size},
                     {s.x + size, s.y - size},
                     {s.x + size, s.y + size},
                     {s.x - size, s.y + size}};
        painter.Quad(sprite ? sprite->bitmap.get() : nullptr, q, {0, 0, 1, 1}, c);
    }
}

}  // namespace engine::anim
