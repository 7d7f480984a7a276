// Animator states, parameters and clocks; particle emitters.
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/support/UiWorld.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using engine::GameObject;
using engine::anim::Animator;
using uitest::UiWorld;

// The transition to lock names no from state, so it applies from idle too, while the way back
// applies only from lock. The show state moves on to idle by itself through next.
const char* kPanel = R"({"name": "panel", "components": [
    {"type": "CanvasGroup"},
    {"type": "Animator", "defaultState": "idle",
     "states": [
        "idle",
        {"name": "show", "length": 0.5, "alpha": [0, 1], "scale": [[0.5, 0.5], [1, 1]], "next": "idle"},
        {"name": "waiting", "length": 1, "loop": true, "rotate": 90},
        {"name": "shake", "length": 0.7, "shake": 2},
        {"name": "lock", "length": 0}],
     "transitions": [{"to": "lock", "parameter": "stateId", "equals": 3},
                     {"from": "lock", "to": "idle", "parameter": "stateId", "equals": 0}]}]})";

// The object and animator belong to the world, so the pointers hold only as long as w does. Two
// frames are run so that the animator has settled in its default state before a test looks at it.
struct Panel {
    UiWorld w;
    GameObject* obj;
    Animator* anim;
    Panel() {
        obj = &w.Load(kPanel);
        anim = obj->GetComponent<Animator>();
        w.Frames(2);
    }
};

TEST(Animator, PlaysFromTheStartAndFollowsOnWhenDone) {
    Panel p;
    EXPECT_EQ(p.anim->currentState(), "idle");
    p.anim->Play("show", 0, 0);
    EXPECT_EQ(p.anim->currentState(), "show");
    // No frame has run since Play, so the state's first pose is applied at once.
    EXPECT_FLOAT_EQ(p.obj->GetComponent<engine::ui::CanvasGroup>()->alpha(), 0);
    p.w.Frames(15);  // a quarter of a second
    // 15 of the 30 frames that 0.5 seconds take give a normalized time of 0.5, and the scale goes
    // from 0.5 to 1, so it stands at 0.75.
    EXPECT_NEAR(p.anim->normalizedTime(), 0.5f, 0.01f);
    EXPECT_NEAR(p.obj->GetComponent<engine::ui::CanvasGroup>()->alpha(), 0.5f, 0.02f);
    EXPECT_NEAR(p.obj->localScale().x, 0.75f, 0.01f);
    // Played again from the start, it starts over; without a time it goes on.
    p.anim->Play("show", 0, 0);
    EXPECT_FLOAT_EQ(p.anim->normalizedTime(), 0);
    p.w.Frames(6);
    // The play count tells a restart from a call that leaves the running state alone.
    int plays = p.anim->playCount();
    p.anim->Play("show");
    EXPECT_EQ(p.anim->playCount(), plays);
    EXPECT_GT(p.anim->normalizedTime(), 0);
    // 6 and 40 frames pass the 30 that show lasts, so next has led to idle, which keeps the final
    // scale.
    p.w.Frames(40);
    EXPECT_EQ(p.anim->currentState(), "idle");
    EXPECT_FLOAT_EQ(p.obj->localScale().x, 1);
}

TEST(Animator, IntegerParametersSwitchStates) {
    Panel p;
    p.anim->SetInteger("stateId", 3);
    // Transitions are tried inside SetInteger itself; no frame is needed.
    EXPECT_EQ(p.anim->currentState(), "lock");
    EXPECT_EQ(p.anim->GetInteger("stateId"), 3);
    p.anim->SetInteger("stateId", 0);
    EXPECT_EQ(p.anim->currentState(), "idle");
}

TEST(Animator, GameTimeStandsStillAtScaleZeroUnlessUnscaled) {
    Panel p;
    engine::Time::SetTimeScale(0);
    p.anim->Play("waiting", 0, 0);
    p.w.Frames(30);
    EXPECT_FLOAT_EQ(p.obj->localRotation(), 0);
    p.anim->SetUpdateMode(Animator::UpdateMode::UnscaledTime);
    p.w.Frames(30);
    // Only the unscaled frames count: 30 frames are half a second, half of the 90 degree turn.
    EXPECT_NEAR(p.obj->localRotation(), 45, 0.5f);
    // The time scale is static, so it is put back for the tests that follow.
    engine::Time::SetTimeScale(1);
}

TEST(Animator, AShakeReturnsTheObjectWhereItStood) {
    Panel p;
    p.obj->SetLocalPosition({5, 6, 0});
    p.anim->Play("shake", 0, 0);
    p.w.Frames(10);
    EXPECT_NE(p.obj->localPosition(), engine::Vec3(5, 6, 0));
    // The shake lasts 0.7 seconds, 42 frames, and 50 have run by now. The comparison is exact, so
    // the offset must not leave a remainder.
    p.w.Frames(40);
    EXPECT_EQ(p.obj->localPosition(), engine::Vec3(5, 6, 0));
}

TEST(Animator, AnUnknownStateIsLoggedAndChangesNothing) {
    Panel p;
    p.anim->Play("show", 0, 0);
    p.anim->Play("dance");
    EXPECT_EQ(p.anim->currentState(), "show");
    EXPECT_TRUE(p.w.HasError("Animator on 'panel' has no state 'dance'"));
}

TEST(ParticleEmitter, TheSameSeedGivesTheSameParticles) {
    auto run = [](uint64_t seed) {
        UiWorld w;
        GameObject& o = engine::CreateObject("fx");
        auto& e = o.AddComponent<engine::anim::ParticleEmitter>();
        e.seed = seed;
        e.rate = 30;
        e.burst = 5;
        e.speedMin = 1;
        e.speedMax = 3;
        // Particles live 30 frames and only 20 are run after Play, so none has expired when the
        // positions are read.
        e.lifetimeMin = e.lifetimeMax = 0.5f;
        w.Frames(1);
        e.Play();
        w.Frames(20);
        // Positions are copied out because the world and its emitter end with this call.
        std::vector<float> xs;
        for (const auto& p : e.particles()) xs.push_back(p.position.x);
        return xs;
    };
    auto a = run(11), b = run(11), c = run(12);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

}  // namespace
