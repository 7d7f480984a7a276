/*
 * Drives the cheat console the way a player does, with button presses, key events and typed lines,
 * and checks the effect on player data, service balances, the log and the scene. Each test calls
 * Boot before sending input. The digit sequence works with the build flag off, while the shortcuts
 * and the command line need it on. Flags, player data and configuration are static, so the tables
 * clear or restore them around each case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backend/zavod_resource.h"
#include "core/Toast.h"
#include "core/configs.h"
#include "core/states.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/EconomyGame.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/Storage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/cheat.h"
#include "meta/Setting.h"
#include "playerdata/userData.h"
#include "playerdata/userData_quests.h"
#include "playerdata/userData_stats.h"
#include "playerdata/userData_sys.h"
#include "playerdata/userData_transfer.h"
#include "sheets/json_artifact.h"
#include "sheets/json_part.h"
#include "sheets/json_resource.h"
#include "sheets/json_unit.h"

namespace {

using namespace qm;
using engine::input::InputEvent;
using engine::input::Key;

// Ends in the middle of a name, since PressDigits appends the digit: 7 gives "btn_7". These
// buttons sit directly under the layout, whereas the test buttons below are in a node of the same
// name inside the scrolled content.
constexpr const char* kHidden = "canvas/ui_new/window/dialog_setting/layout/cheat_btns/btn_";
constexpr const char* kTestButtons =
    "canvas/ui_new/window/dialog_setting/layout/scrollview/viewport/content/cheat_btns";

// The console started on the service host of a signed-in game with the game's sheets, the
// settings window open. `flag` is the build flag isCheat.
class CheatTest : public qmtest::EconomyGame {
  protected:
    // The flag and the player data are written before the component is added, so the console finds
    // them in place when it starts. Play time and language must follow the defaults, which replace
    // the whole record. The play time of 42 is what the "playtime" line is later expected to log.
    void Boot(bool flag) {
        config_system::data()["isCheat"] = flag;
        userData::data_sys = Run(userData_sys::Get_default());
        userData::data_sys["playtime"] = "42";
        userData::data_sys["language"] = "en";
        v::trSystem()->AddComponent<cheat>();
        game.WaitFrames(1);
        tool::ShowLayout(*Setting::tr());
        game.WaitFrames(1);
    }

    // Presses one hidden button per digit and clears nothing, so the digits add to those already
    // entered.
    void PressDigits(std::string_view digits) {
        for (char d : digits) game.Press(kHidden + std::string(1, d));
    }

    // Key-down events of one frame.
    void Keys(std::vector<Key> keys) {
        auto* input = engine::input::InputSystem::Current();
        for (Key k : keys) input->Push(InputEvent::KeyPress(k));
        game.Runtime().Frame();
        for (Key k : keys) input->Push(InputEvent::KeyRelease(k));
        game.Runtime().Frame();
    }

    // Types a line into the open command line, one key per frame, without Return.
    void Type(std::string_view line) {
        for (char ch : line) {
            // Handles spaces, digits and lower-case letters only, and relies on the key codes
            // being consecutive: '5' becomes Alpha0 + 5 and 'g' becomes A + 6.
            Key k = ch == ' '                ? Key::Space
                    : ch >= '0' && ch <= '9' ? static_cast<Key>(static_cast<int>(Key::Alpha0) + (ch - '0'))
                                             : static_cast<Key>(static_cast<int>(Key::A) + (ch - 'a'));
            Keys({k});
        }
    }

    // An object that does not exist counts as inactive, so a false result does not prove that the
    // path is right.
    bool Active(const std::string& path) {
        engine::GameObject* o = engine::FindPath(path);
        return o && o->activeSelf();
    }
    // The placeholder avoids reading through a null label and matches none of the texts the tests
    // expect.
    std::string InputLabel() { return cheat::t_inputStr ? cheat::t_inputStr->text() : "<no label>"; }
};

TEST_F(CheatTest, TheRightSequenceUnlocksAndAWrongDigitKeepsItLockedUntilCleared) {
    const std::string right(cheat::kUnlockSequence);
    std::string flipped = right;
    // Picks a digit that surely differs from the old one: '0' becomes '1' and anything else
    // becomes '0'.
    flipped[7] = flipped[7] == '0' ? '1' : '0';
    // The last row enters the full sequence after one extra digit and must stay locked, so the
    // digits are compared from the first one entered and not by the most recent ones.
    struct Case {
        const char* name;
        std::string digits;
        bool unlocked;
    } cases[] = {
        {"one digit short", right.substr(0, 19), false},
        {"one wrong digit in the middle", flipped, false},
        {"the right digits after a wrong start", "1" + right, false},
    };
    Boot(false);
    EXPECT_FALSE(Active(kTestButtons)) << "the set-up hides the test buttons";
    for (const auto& c : cases) {
        cheat_flags::cheatPass.clear();  // as closing the settings window does
        PressDigits(c.digits);
        EXPECT_EQ(Active(kTestButtons), c.unlocked) << c.name;
        EXPECT_FALSE(cheat_flags::isCheat) << c.name;
    }
    // The last case left its digits behind, and they would spoil the right sequence.
    cheat_flags::cheatPass.clear();
    PressDigits(right);
    EXPECT_TRUE(Active(kTestButtons));
    EXPECT_TRUE(cheat_flags::isCheat);
    EXPECT_TRUE(cheat_flags::isRankTest);
    EXPECT_TRUE(game.ExpectText("canvas/ui_new/toast/layout/btn/t", "CHEAT ENABLED"));
    // The sequence itself must not turn up in the messages that were shown.
    for (const auto& line : tool::messages()) EXPECT_EQ(line.find(right), std::string::npos) << line;

    // Test mode keeps the player's data on the device untouched.
    userData::Save_player_stats().Detach();
    EXPECT_FALSE(
        engine::Storage::Current()->files().Exists(userData_transfer::GetPath_saveFile("player_stats")));
    // The save is started without being awaited, so both places where it could leave a trace are
    // checked: the file on the device and the queue of transfers.
    EXPECT_TRUE(userData_transfer::que().empty());
}

TEST_F(CheatTest, TestButtonsRunTheirActionOncePerPress) {
    // The rows below compare with absolute totals built on this 100. The first button brings it to
    // 10100 and the later gem button to 11100, so the order of the rows matters.
    Balances({{"GE", 100}});
    Boot(false);
    PressDigits(cheat::kUnlockSequence);
    // The test buttons sit at the end of the window's scrolled content.
    engine::GameObject* scroll = engine::FindPath("canvas/ui_new/window/dialog_setting/layout/scrollview");
    ASSERT_TRUE(scroll);
    scroll->GetComponent<engine::ui::ScrollRect>()->SetNormalizedPosition({0, 0});
    game.WaitFrames(1);
    const std::string boxKey = json_resource::key(json_resource::box_ids.at(0));
    // Presses build on each other: the first sets the level id to 50, and the level buttons then
    // move it to 4 and 40. Note that btn_level20 is expected to give level id 40.
    struct Case {
        const char* button;
        std::function<bool()> done;
    } cases[] = {
        {"btn_fullcontents",
         [&] {
             // True when the player's items of that category contain every given id; extra items
             // do not matter.
             auto owns = [](const char* category, auto ids) {
                 for (int id : ids)
                     if (!userData::data_myItems[category].contains(id)) return false;
                 return true;
             };
             // Artifact and part ids are the keys of their sheets, so they are collected first to
             // go through the same check as the units.
             std::vector<int> artifacts, parts;
             for (const auto& row : json_artifact::data) artifacts.push_back(row.first);
             for (const auto& row : json_part::data) parts.push_back(row.first);
             return BackendBalance("GE") == 10100 && userData::level_id() == 50 &&
                    userData::cleared_stage_id_general() == 40 && userData::cleared_stage_id_tiny() == 40 &&
                    owns("unit", json_unit::ids_unit) && owns("artifact", artifacts) && owns("part", parts);
         }},
        {"btn_level4", [] { return userData::level_id() == 4; }},
        {"btn_level20", [] { return userData::level_id() == 40; }},
        {"btn_gem", [&] { return BackendBalance("GE") == 11100; }},
        {"btn_box10", [&] { return BackendBalance(zavod_resource::code(boxKey)) == 10; }},
        {"btn_log", [&] { return cheat_flags::isLog && Active("canvas/debug_log"); }},
    };
    for (const auto& c : cases) {
        game.Press(std::string(kTestButtons) + "/" + c.button);
        // The waiting overlay of a change blocks the next press until the change ends.
        game.Runtime().RunUntil([&] { return c.done() && !Active("canvas/ui_new/waiting"); }, 10);
        // The wait ends at its time limit even if nothing happened, so the result is checked again
        // here, with the button's name.
        EXPECT_TRUE(c.done()) << c.button;
    }
}

TEST_F(CheatTest, ShortcutsWorkOnlyWithTheBuildFlag) {
    struct Case {
        const char* name;
        bool flag;
        // The outer list holds successive steps and each inner list the keys that go down
        // together, so {{Escape, BackQuote}} is one step and {{BackQuote}, {Slash}} are two.
        std::vector<std::vector<Key>> frames;
        bool panelOpen, debugShown;
    } cases[] = {
        {"no flag: back quote and slash do nothing", false, {{Key::BackQuote}, {Key::Slash}}, false, false},
        {"back quote opens the command line", true, {{Key::BackQuote}}, true, false},
        {"slash is ignored while the command line is open",
         true,
         {{Key::BackQuote}, {Key::Slash}},
         true,
         false},
        {"back quote closes it again, then slash shows the debug object",
         true,
         {{Key::BackQuote}, {Key::BackQuote}, {Key::Slash}},
         false,
         true},
        {"escape in the same frame keeps back quote from acting",
         true,
         {{Key::Escape, Key::BackQuote}},
         false,
         false},
        {"a digit in the same frame wins over back quote",
         true,
         {{Key::Alpha1, Key::BackQuote}},
         false,
         false},
    };
    Boot(true);
    engine::GameObject* debug = engine::FindPath("canvas/debug");
    ASSERT_TRUE(debug);
    for (const auto& c : cases) {
        // Back to a closed command line and a hidden debug object.
        if (cheat::isInput) Keys({Key::BackQuote});
        // Set directly instead of through the slash key, so the starting state does not depend on
        // the shortcut being tested.
        debug->SetActive(false);
        config_system::data()["isCheat"] = c.flag;
        for (const auto& keys : c.frames) Keys(keys);
        // The open state is kept in three places, the panel object, the console's own flag and the
        // list of opened windows, and all three must agree.
        EXPECT_EQ(Active("canvas/cheatHelp"), c.panelOpen) << c.name;
        EXPECT_EQ(cheat::isInput, c.panelOpen) << c.name;
        EXPECT_EQ(states::isOpened("cheat"), c.panelOpen) << c.name;
        EXPECT_EQ(debug->activeSelf(), c.debugShown) << c.name;
        // Switched on again because the clean-up of the next case may have to close the command
        // line with back quote, which does nothing while the flag is off.
        config_system::data()["isCheat"] = true;
    }
    EXPECT_FALSE(cheat_flags::isCheat) << "shortcuts alone do not start test mode";
}

// Each digit key runs one quest hook; the clear keys count the stage after the cleared one.
TEST_F(CheatTest, TheDigitKeysRunTheirQuestHooks) {
    struct Case {
        Key key;
        int quest;  // a quest of the game's sheet that the hook advances
        const char* hook;
    } cases[] = {
        {Key::Alpha1, 2, "kill"},
        {Key::Alpha2, 40, "nickname"},
        {Key::Alpha3, 7, "tower level-up"},
        {Key::Alpha4, 52, "tower grade-up"},
        {Key::Alpha5, 42, "general stage 10 cleared"},
        {Key::Alpha6, 48, "tiny stage 10 cleared"},
        {Key::Alpha7, 9, "boss stage cleared"},
        {Key::Alpha8, 6, "reward button"},
        {Key::Alpha9, 51, "purchase"},
        {Key::Alpha0, 33, "any stage cleared"},
    };
    Boot(true);
    // Stage id 8 cleared: the clear keys count stage id 9, shown as stage 10.
    userData::cleared_stage_id_general(8);
    userData::cleared_stage_id_tiny(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hook);
        // Progress is wiped for each key, so a state of 1 can only come from the hook that has
        // just run.
        userData::data_quest.clear();
        Keys({c.key});
        EXPECT_EQ(userData::GetQuest_state(c.quest), 1);
        EXPECT_EQ(userData::GetQuest_state(41), 0) << "general stage 1 is not the one counted";
        EXPECT_EQ(userData::GetQuest_state(45), 0) << "tiny stage 1 is not the one counted";
    }
    // The flag goes off while the console is already running, which shows that it is read when a
    // key arrives and not just at the start.
    config_system::data()["isCheat"] = false;
    userData::data_quest.clear();
    Keys({Key::Alpha1});
    EXPECT_EQ(userData::GetQuest_state(2), 0) << "without the build flag no key counts";
}

// Balances and counts before a typed line runs.
struct Before {
    int64_t gem, diamond, box;
    int level;
};

// How many log lines contain the text.
size_t Lines(std::string_view text) {
    size_t n = 0;
    // The comparison adds 1 or 0, so a line counts once however often it contains the text.
    for (const auto& line : engine::LogLines()) n += line.text.find(text) != std::string::npos;
    return n;
}

TEST_F(CheatTest, TypedLinesRunEveryStepTheyMatch) {
    Balances({{"GE", 100}, {"DI", 5}});
    Boot(true);
    const std::string boxKey = json_resource::key(json_resource::box_ids.at(0));
    const std::string boxCode = zavod_resource::code(boxKey);
    const char* const battleButtons[] = {"window/hud_ingame/top/btn_2xAd",
                                         "window/hud_ingame/top/btn_setting",
                                         "window/hud_ingame/bottom/btn_focus_base"};
    // A missing button gives false for either wanted state, so the "hide ui" rows cannot pass
    // merely because a button is absent.
    auto buttonsActive = [&](bool active) {
        for (const char* path : battleButtons) {
            engine::GameObject* o = engine::Find(*v::trUI_new(), path);
            if (!o || o->activeSelf() != active) return false;
        }
        return true;
    };
    struct Case {
        std::string line;
        std::function<bool(const Before&)> done;
        bool bareFirst = false;  // backspace on the bare prompt first: the line has no prompt
    };
    // The rows run in order in one open command line. The level, the log and the time scale are
    // set anew for each row, but the buttons keep their state: "hide ui " with a trailing space
    // changes nothing, so they stay hidden after "hide ui" and stay shown after "show ui". A
    // missing number also matters: "level" leaves the level alone, while "xx" sets the time scale
    // to 0.
    const std::vector<Case> cases = {
        {"gem 500", [&](const Before& b) { return BackendBalance("GE") == b.gem + 500; }},
        {"source gem",
         [&](const Before& b) {
             // This line only reports; the unchanged balance shows that the word "gem" in it adds
             // nothing.
             return BackendBalance("GE") == b.gem && Lines("CHECK SOURCE : source_gem | 10") == 1;
         }},
        {"diamond 100",
         [&](const Before& b) {
             // The gem balance is compared as well, to show that the diamond step leaves it alone.
             return BackendBalance("DI") == b.diamond + 100 && BackendBalance("GE") == b.gem;
         }},
        {"stage general 12",
         [](const Before&) {
             // The typed number is not the id: 12 ends with stage id 10 both selected and cleared.
             return userData::selected_stage_id_general() == 10 && userData::cleared_stage_id_general() == 10;
         }},
        {"level 7", [](const Before&) { return userData::level_id() == 7; }},
        {"level", [](const Before& b) { return userData::level_id() == b.level; }},
        {"english level 2",
         [](const Before&) { return userData::level_id() == 0 && userData::language() == "en"; }},
        {"level 5", [](const Before&) { return userData::level_id() == 5; }, true},
        {"xx 3", [](const Before&) { return engine::Time::timeScale() == 3; }},
        {"xx", [](const Before&) { return engine::Time::timeScale() == 0; }},
        {"hide ui", [&](const Before&) { return buttonsActive(false); }},
        {"hide ui ", [&](const Before&) { return buttonsActive(false); }},
        {"show ui", [&](const Before&) { return buttonsActive(true); }},
        {"hide ui ", [&](const Before&) { return buttonsActive(true); }},
        {"resource box 3",
         [&](const Before& b) {
             // The first box is checked in full, by balance and by its own log line. The number of
             // log lines then has to equal the number of box ids, since the step covers every box.
             return BackendBalance(boxCode) == b.box + 3 &&
                    Lines("INCREASE BOX : " + boxKey + " | AMOUNT : 3") == 1 &&
                    Lines("INCREASE BOX : ") == json_resource::box_ids.size();
         }},
        {"playtime", [](const Before&) { return Lines("play time : 42") == 1; }},
        {"check dia", [&](const Before& b) { return Lines("DIA : " + std::to_string(b.diamond)) == 2; }},
    };
    // The battle HUD's buttons are not in the layout yet: the test brings its own.
    engine::GameObject* hud = engine::Find(*v::trUI_new(), "window/hud_ingame");
    ASSERT_TRUE(hud);
    for (const std::string path : {"top/btn_2xAd", "top/btn_setting", "bottom/btn_focus_base"}) {
        const std::string group = path.substr(0, path.find('/'));
        engine::GameObject* parent = engine::Find(*hud, group);
        // Two of the buttons share the group "top", so the second one finds the parent that is
        // already there by then.
        if (!parent) parent = &hud->CreateChild(group);
        parent->CreateChild(path.substr(path.find('/') + 1));
    }
    // Opened once for the whole table; running a line resets its text but does not close the
    // command line.
    Keys({Key::BackQuote});
    ASSERT_TRUE(cheat::isInput);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Emptied so that the counts in the row's check cover this line's output alone.
        engine::ClearLog();
        // No row that sets a level expects 3, so the expected value has to come from the typed
        // line. It is set before the snapshot, which records it for the row where the level must
        // not change.
        userData::level_id(3);
        const Before before{BackendBalance("GE"), BackendBalance("DI"), BackendBalance(boxCode),
                            userData::level_id()};
        // Removes the prompt itself, so the label shows only what is typed next. The line must
        // still run without it.
        if (c.bareFirst) Keys({Key::Backspace});
        Type(c.line);
        EXPECT_EQ(InputLabel(), (c.bareFirst ? "" : "> ") + c.line);
        Keys({Key::Return});
        // Balance changes may take several frames, so the row's condition is polled up to the
        // limit and then checked once more.
        game.Runtime().RunUntil([&] { return c.done(before); }, 10);
        EXPECT_TRUE(c.done(before));
        EXPECT_EQ(InputLabel(), "> ") << "the line is reset once the run is done";
        // The "xx" rows leave the scale at 3 or 0, which must not carry over into the next line.
        engine::Time::SetTimeScale(1);
    }
    // Typed lines switch test mode on, unlike the shortcuts, which leave it off.
    EXPECT_TRUE(cheat_flags::isCheat);
    EXPECT_TRUE(cheat_flags::isRankTest);
}

TEST_F(CheatTest, AFailingStepEndsTheRunAndKeepsTheLine) {
    Boot(true);
    // Announced before the line runs, because the error is part of what this test provokes.
    game.ExpectError("no battle map");
    Keys({Key::BackQuote});
    // The steps run in turn: "enemy 3" fails because there is no battle map, so "level 9" behind
    // it is never reached.
    Type("enemy 3 level 9");
    Keys({Key::Return});
    // A finished run would have reset the label to the bare prompt, so the kept text shows that
    // the run broke off.
    EXPECT_EQ(InputLabel(), "> enemy 3 level 9");
    EXPECT_NE(userData::level_id(), 9) << "the steps after the failing one do not run";
    // Test mode is on even though the run failed.
    EXPECT_TRUE(cheat_flags::isCheat);
}

}  // namespace
