/*
 * Shows toasts in a running game and checks them from several sides: the static isShow flag, the
 * panel's active state, the animator, the sounds played and the pixels of a screenshot. One test
 * covers the tint of each style, the other the ways a toast ends.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "core/Toast.h"
#include "core/states.h"
#include "core/time.h"
#include "core/tool.h"
#include "engine/Scene.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "playerdata/Sound.h"
#include "playerdata/userData_sys.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

const char* kPanel = "canvas/ui_new/toast";

// The game member is built before the constructor body runs, which matters because the body looks
// up _system at once.
struct Playing {
    qmtest::TestGame game;
    Playing() {
        states::time = &engine::FindPath("_system")->AddComponent<qm::time>();
        userData_sys::Load();
        game.WaitFrames(2);
        states::isPlay = true;
        Sound::Pre();
    }
    engine::ui::Image& Button() {
        return *engine::FindPath("canvas/ui_new/toast/layout/btn")->GetComponent<engine::ui::Image>();
    }
    engine::anim::Animator& Anim() {
        return *engine::FindPath(kPanel)->GetComponent<engine::anim::Animator>();
    }
    // Counts one-shot plays of this clip alone, so other sounds do not disturb the tally; callers
    // compare it with a running total.
    int ToastSounds() {
        int n = 0;
        for (const auto& p : engine::Audio::Silent()->plays()) n += p.oneShot && p.clip == "toast";
        return n;
    }
};

// The colour on screen in the toast's button, left of its text (y counted from the top).
SDL_Color PixelOfButton(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    EXPECT_NE(loaded, nullptr) << file;
    // The all-zero colour has equal red and green, so the caller's margin of 40 fails as well.
    if (!loaded) return {};
    // In this format a pixel is one 32-bit number with red in bits 16 to 23, green in 8 to 15 and
    // blue in 0 to 7. Dividing the pitch by 4 therefore gives the row length in pixels, and the
    // sample below is x 80, y 198.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    // The button spans x 55..485 and y 165..230 of the 540 x 960 screen.
    uint32_t v = static_cast<uint32_t*>(s->pixels)[198 * (s->pitch / 4) + 80];
    SDL_FreeSurface(s);
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255};
}

TEST(Toast, EachStyleTintsTheButtonAndAnyOtherKeepsThePreviousTint) {
    Playing p;
    struct Case {
        const char* text;
        const char* type;
        const char* colourOf;  // the use whose colour the button carries
    } cases[] = {
        {"Saved", "positive", "toast_positive"},    {"Not enough gems", "negative", "toast_negative"},
        {"Plain toast", "", "toast_negative"},      {"Again positive", "positive", "toast_positive"},
        {"Other type", "notice", "toast_positive"},
    };
    int sounds = 0;
    // The order of the cases matters: the plain toast must still be red after the negative one,
    // and the unknown type green after the positive one.
    for (const auto& c : cases) {
        Toast::Show(c.text, c.type);
        EXPECT_TRUE(Toast::isShow);
        EXPECT_TRUE(p.game.ExpectText("canvas/ui_new/toast/layout/btn/t", c.text));
        EXPECT_EQ(p.Anim().currentState(), "show");
        engine::Color want = tool_color::get(c.colourOf);
        EXPECT_EQ(p.Button().color(), want) << c.text;
        p.game.WaitFrames(1);
        EXPECT_EQ(p.ToastSounds(), ++sounds) << c.text;

        std::string shot = p.game.DataDir() + "/toast_" + (*c.type ? c.type : "none") + ".png";
        ASSERT_TRUE(p.game.Screenshot(shot));
        SDL_Color px = PixelOfButton(shot);
        bool green = want.g > want.r;
        // Compares which of red and green leads, not exact values, so the drawn shade may differ
        // somewhat from the table's colour.
        EXPECT_EQ(px.g > px.r, green) << shot << " r" << int(px.r) << " g" << int(px.g);
        EXPECT_GT(std::abs(int(px.g) - int(px.r)), 40) << shot;
    }
}

TEST(Toast, GoesAwayWhenTappedClearedOrPlayedAndANewOneRestartsTheLook) {
    Playing p;
    Toast::Show("one", "positive");
    p.game.WaitReal(1.0);
    int plays = p.Anim().playCount();
    Toast::Show("two", "negative");
    EXPECT_EQ(p.Anim().playCount(), plays + 1) << "the look starts again";
    EXPECT_LT(p.Anim().normalizedTime(), 0.1f);

    // The first toast's time is over now, the second one's is not.
    p.game.WaitReal(2.0);
    // 3.0 s have passed since the first toast but only 2.0 s since the second, so a timer left
    // over from the first would have hidden the panel already.
    EXPECT_TRUE(p.game.ExpectActive(kPanel));
    EXPECT_TRUE(Toast::isShow);
    // The looks last 2.7 s of real time: also while the game is paused.
    engine::Time::SetTimeScale(0);
    // Brings the second toast to 2.8 s, just past its 2.7 s.
    p.game.WaitReal(0.8);
    EXPECT_TRUE(p.game.ExpectInactive(kPanel));
    EXPECT_FALSE(Toast::isShow);
    engine::Time::SetTimeScale(1);

    Toast::Show("tap me", "positive");
    p.game.WaitFrames(2);
    EXPECT_TRUE(p.game.Press("canvas/ui_new/toast/layout/btn"));
    EXPECT_FALSE(Toast::isShow);
    EXPECT_TRUE(p.game.ExpectInactive(kPanel));
    // Hiding the panel is not enough: the text must be emptied too.
    EXPECT_EQ(engine::Find(*engine::FindPath("canvas/ui_new"), "toast/layout/btn/t")
                  ->GetComponent<engine::ui::Text>()
                  ->text(),
              "");

    Toast::Show("cleared", "positive");
    ASSERT_TRUE(states::OnClearToast);
    states::OnClearToast();
    EXPECT_FALSE(Toast::isShow);
    EXPECT_TRUE(p.game.ExpectInactive(kPanel));
}

}  // namespace
