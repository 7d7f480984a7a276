// The frame-by-frame view of input that game code polls.
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace {

using engine::input::Input;
using engine::input::InputEvent;
using engine::input::InputSystem;
using engine::input::Key;

// The runtime is declared first because the input system is built from a reference to it; members
// are destroyed in reverse order, so the system goes first.
struct Rig {
    engine::Runtime rt;
    InputSystem in{rt};
};

TEST(InputSystem, APressAndReleaseBeforeOneFrameAreSeenInTwoFrames) {
    Rig r;
    r.in.Push(InputEvent::Down({10, 20}));
    // Both events are queued before the first frame, yet the release must be held back to the
    // second. Delivered together, they would leave polling code no frame in which the button reads
    // as held.
    r.in.Push(InputEvent::Up({10, 20}));
    r.rt.Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 1);
    r.rt.Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), engine::Vec3(10, 20, 0));
    r.rt.Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputSystem, KeysAreDownForOneFrameAndRepeatsDoNotCount) {
    Rig r;
    r.in.Push(InputEvent::KeyPress(Key::BackQuote));
    r.in.Push(InputEvent::Typed("`"));
    r.rt.Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::BackQuote));
    EXPECT_TRUE(Input::GetKey(Key::BackQuote));
    EXPECT_EQ(Input::inputString(), "`");
    // The second argument marks a repeat of a held key: GetKey stays true but no new press is
    // reported. No text is pushed with it, so inputString must be empty again.
    r.in.Push(InputEvent::KeyPress(Key::BackQuote, true));
    r.rt.Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::BackQuote));
    EXPECT_TRUE(Input::GetKey(Key::BackQuote));
    EXPECT_EQ(Input::inputString(), "");
    r.in.Push(InputEvent::KeyRelease(Key::BackQuote));
    r.rt.Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::BackQuote));
    EXPECT_FALSE(Input::GetKey(Key::BackQuote));
}

TEST(InputSystem, FingerCountsOverrideTheHeldPointer) {
    Rig r;
    r.in.Push(InputEvent::Down({1, 1}));
    r.in.Push(InputEvent::Fingers(2));
    r.rt.Frame();
    EXPECT_EQ(Input::touchCount(), 2);
    // A count of zero ends the override. The pointer pressed at (1, 1) was not released, so it
    // counts as one touch again.
    r.in.Push(InputEvent::Fingers(0));
    r.rt.Frame();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST(Key, NamesRoundTrip) {
    // Value 0 is left out. Two keys sharing a name would fail here, since a name can map back to
    // one key only.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        Key k = static_cast<Key>(i);
        EXPECT_EQ(engine::input::KeyFromName(engine::input::KeyName(k)), k) << engine::input::KeyName(k);
    }
}

}  // namespace
