/*
 * Drives the lobby map through its static entry points and checks what a player would see: texts,
 * active flags, toasts and balances. A typical test sets progress, level and balances, opens the
 * map or picks a map type, presses something, then reads the result back by UI path. Map
 * selection, progress, stored values and the clock are static state, so each test puts what it
 * depends on in place before it acts. Gates are tested on both sides of their limit, which makes
 * the tables here the quickest way to see where a rule flips.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "battle/Dialog_result.h"
#include "battle/Dialog_sweep.h"
#include "core/Toast.h"
#include "core/prefs.h"
#include "core/states.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/EconomyGame.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/Dialog_enemyDetail.h"
#include "lobby/Lobby_map.h"
#include "lobby/Lobby_map_enemyItem.h"
#include "lobby/Lobby_map_special.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_default.h"
#include "playerdata/userData_stats.h"
#include "playerdata/userData_sys.h"
#include "sheets/json.h"
#include "sheets/json_wave.h"
#include "sheets/json_zombie.h"

using namespace qm;

namespace {

// Root of the map window below the new UI canvas. The helpers prepend it, so test paths start at
// "layout/..."; a press by full path needs "canvas/ui_new/" in front as well.
const std::string kMap = "window/map/";

// A signed-in new player with the game's sheets, the starting decks, the trusted clock and
// backend balances the test sets; the map is driven through its own entry points.
class LobbyMap : public qmtest::EconomyGame {
  protected:
    // Fills the static player data that the map's deck strip and a real battle read, because
    // several tests let Process_battle run until a battle has begun.
    LobbyMap() {
        userData::data_decks["unit"] = userData_default::get_new_decks_unit();
        userData::data_decks["artifact"] = userData_default::get_new_decks_artifact();
        userData::data_decks["totem"] = userData_default::get_new_decks_totem();
        Run(userData_sys::Load_data_sys());  // the device settings the battle's music reads
        // The battle's life tower and the stats of the deck; a plain tower stands in where the
        // tower module is missing.
        const std::string towerPath = "new/lifetower/" + std::to_string(userData::selected_lifeTowerId());
        if (!engine::Templates::Exists(towerPath)) {
            auto tower = std::make_unique<engine::GameObject>("tower");
            tower->CreateChild("selector");
            tower->CreateChild("pos_center");
            engine::Templates::Register(towerPath, std::move(tower));
        }
        userData::data_myItems["unit"] = userData_default::get_new_myTowers();
        userData::data_myItems["lifetower"] = userData_default::get_new_myLifeTowers();
    }

    // Takes the id of the last cleared stage of each map, not a count. Ids start at 0, so 4 means
    // five stages are cleared and -1 means none.
    void Cleared(int general, int tiny, int boss) {
        userData::cleared_stage_id_general(general);
        userData::cleared_stage_id_tiny(tiny);
        userData::cleared_stage_id_boss(boss);
    }
    // Levels are stored from 0 but shown from 1: Level(20) stores 19. Tests use the shown number,
    // the one that appears in the lock texts.
    void Level(int shownLevel) { userData::level_id(shownLevel - 1); }

    // The map opened and its roll-over checks done.
    void Open() {
        Run(Lobby_map::Show());
        ASSERT_TRUE(Lobby_map::isShow());
    }
    // Opens the special tab on the page of that map type.
    void SpecialPage(const std::string& type) {
        // The page index has to be set before the tab press, since the press turns it into
        // selected_map_type. A type missing from map_types leaves the old index in place, and the
        // assertion below then fails.
        for (size_t i = 0; i < Lobby_map_special::map_types.size(); ++i)
            if (Lobby_map_special::map_types[i] == type)
                Lobby_map_special::selected_map_id = static_cast<int>(i);
        Lobby_map::Press_tap("special");
        ASSERT_EQ(Lobby_map::selected_map_type, type);
    }

    engine::GameObject* At(const std::string& path) { return engine::Find(*v::trUI_new(), kMap + path); }
    // A wrong path is reported as a failure of its own. Without that, a mistyped path would return
    // false and let an EXPECT_FALSE(Shown(...)) pass for the wrong reason.
    bool Shown(const std::string& path) {
        engine::GameObject* o = At(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->activeSelf();
    }
    std::string Text(const std::string& path) { return TextAt(kMap + path); }
    std::string ToastText() { return TextAt("toast/layout/btn/t"); }

    // What a battle press led to: "battle" when the battle began (it is given up again at
    // once), otherwise the refusal toast.
    std::string PressBattle() {
        // Clears a toast left by an earlier case, which would otherwise be taken for the answer to
        // this press.
        Toast::Hide();
        Run(Lobby_map::Process_battle());
        // The battle is ended and given two frames so that the next row of a table starts from the
        // lobby again. An empty result means that neither a battle nor a toast followed.
        if (states::isIngamePlay) {
            Run(Battle::End("giveup"));
            game.WaitFrames(2);
            return "battle";
        }
        return Toast::isShow ? ToastText() : "";
    }
    void Stones(int stones) { Balances({{"AP", static_cast<double>(stones)}}); }

    // The enemy icons now in the row of a page (ones on their way out left aside).
    std::vector<int> Icons(const std::string& page) {
        // Ids come back in the row's child order with repeats kept, so comparing with an exact
        // vector checks the order and the absence of duplicates together.
        std::vector<int> ids;
        engine::GameObject* row = At("layout/layout_" + page + "/thumb/enemies");
        for (engine::GameObject* icon : row->Children())
            if (icon->activeSelf() && !icon->IsBeingDestroyed())
                ids.push_back(icon->GetComponent<Lobby_map_enemyItem>()->enemy_id);
        return ids;
    }

    static std::string Str(int id) { return json::strUI(id); }
    // Replaces the first occurrence only, hence the nested calls for texts with two placeholders.
    // If the placeholder is absent, replace throws out_of_range, so a changed text ends the test
    // instead of passing unnoticed.
    static std::string Sub(std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    }
};

// With nothing cleared, stage id 0 is both the first stage and the first uncleared one, which is
// why both arrows are hidden. The stage label shows id plus one.
TEST_F(LobbyMap, ANewPlayerLandsOnTinyStageOneAndOpeningResetsTheSelection) {
    Open();
    EXPECT_EQ(Lobby_map::selected_tap_name, "tiny");
    EXPECT_EQ(Lobby_map::selected_stageId(), 0);
    EXPECT_EQ(Text("layout/layout_tiny/thumb/t_stage"), "1");
    EXPECT_FALSE(Shown("layout/layout_tiny/thumb/btn_previous"));
    EXPECT_FALSE(Shown("layout/layout_tiny/thumb/btn_next")) << "no stage past the first uncleared one";
    EXPECT_TRUE(Shown("layout/tap/btn_tiny/selector"));
    EXPECT_FALSE(Shown("layout/tap/btn_general/selector"));
    EXPECT_EQ(Text("layout/info_reward_wave/mission/t_wave"), "3 " + Str(2009));
    EXPECT_EQ(Text("layout/btns/btn_battle/cost/t"), "10");

    // Whatever was selected, opening again moves it to the first uncleared stage.
    Cleared(5, 3, -1);
    // Both selections are put behind the progress on purpose. Opening must move tiny to 3 + 1 = 4
    // and general to 5 + 1 = 6.
    userData::selected_stage_id_tiny(0);
    userData::selected_stage_id_general(1);
    Open();
    EXPECT_EQ(userData::selected_stage_id_tiny(), 4);
    Lobby_map::Press_tap("general");
    EXPECT_EQ(Lobby_map::selected_stageId(), 6);
    EXPECT_TRUE(Shown("layout/layout_general/thumb/btn_previous"));
    // Stage 6 is itself uncleared, so the step forward must leave the selection alone. The step
    // back then reaches 5, the last cleared stage, where the mission box is ticked.
    Lobby_map::Set_stageNext();
    EXPECT_EQ(Lobby_map::selected_stageId(), 6) << "one past the cleared stages at most";
    Lobby_map::Set_stagePrevious();
    EXPECT_EQ(Lobby_map::selected_stageId(), 5);
    EXPECT_TRUE(Shown("layout/info_reward_wave/mission/checkbox/check")) << "a cleared stage";
}

TEST_F(LobbyMap, PastTheLastStageShowsThePreparingMarkAndRefusesTheBattle) {
    // Level and stones are more than enough for both maps, so the refusal below can come only from
    // the missing stage and not from the level or price gate.
    Level(20);
    Stones(100);
    // Clearing the last id selects last id + 1. As ids start at 0, that equals StageCount, one
    // past the end of the sheet.
    Cleared(json_wave::last_stage_id("general"), -1, json_wave::last_stage_id("boss"));
    Open();
    for (const char* tab : {"general", "boss"}) {
        Lobby_map::Press_tap(tab);
        EXPECT_EQ(Lobby_map::selected_stageId(), Lobby_map::StageCount(tab)) << tab;
        EXPECT_TRUE(Shown(std::string("layout/layout_") + tab + "/thumb/preparing")) << tab;
        EXPECT_FALSE(Shown("layout/info_reward_wave")) << tab;
        EXPECT_FALSE(Shown("layout/info_reward_time")) << tab;
        EXPECT_FALSE(Shown(std::string("layout/layout_") + tab + "/thumb/btn_next")) << tab;
        EXPECT_EQ(PressBattle(), Str(43)) << tab;
        EXPECT_TRUE(Icons(tab).empty()) << tab << ": a stage past the sheet has no enemies";
    }
}

TEST_F(LobbyMap, TheSweepCounterOpensWithTheClearedStages) {
    const std::string balance = Str(227) + " : " + tool::Set_yellow("7") + "/10";
    // Limits are met by id: general id 8 is nine cleared stages and still asks for 10, while id 9
    // is the tenth and opens the counter. Tiny flips between 18 and 19 in the same way, and boss
    // is open from its first clear.
    struct Case {
        const char* tab;
        int cleared;
        std::string counter;  // also: the sweep block shows on a cleared stage exactly when the counter does
    } cases[] = {{"general", 8, Sub(Str(287), "{stage}", "10")},
                 {"general", 9, balance},
                 {"tiny", 18, Sub(Str(287), "{stage}", "20")},
                 {"tiny", 19, balance},
                 {"boss", 0, balance}};
    Level(20);
    Open();
    Balances({{"SW", 7}, {"AP", 50}});  // after the day's refill
    for (const Case& c : cases) {
        Cleared(c.cleared, c.cleared, c.cleared);
        // Progress has just changed under an open map, so the tab press has to land on the new
        // first uncleared stage. One step back is then a cleared stage, where the sweep block may
        // appear.
        Lobby_map::Press_tap(c.tab);
        const bool open = c.counter == balance;
        game.WaitFrames(3);  // the ticket balance is read asynchronously
        EXPECT_EQ(Text("layout/top/resource/sweep/t"), c.counter) << c.tab << " " << c.cleared;
        EXPECT_EQ(Shown("layout/top/resource/sweep/icon_charge"), open) << c.tab << " " << c.cleared;
        const std::string block = std::string("layout/layout_") + c.tab + "/thumb/sweep";
        EXPECT_FALSE(Shown(block)) << "the first uncleared stage has no sweep";
        Lobby_map::Set_stagePrevious();
        EXPECT_EQ(Shown(block), open) << c.tab << " " << c.cleared;
        if (open) {
            // The tab is wrapped in a string because comparing two char pointers would compare
            // addresses, not text.
            EXPECT_EQ(Text(block + "/btn_sweep/cost/t"), c.tab == std::string("boss") ? "15" : "10");
        }
    }
    Lobby_map::Press_tap("special");
    EXPECT_EQ(Text("layout/top/resource/sweep/t"), "");
    EXPECT_FALSE(Shown("layout/top/resource/sweep/icon_charge"));
}

// The map is opened once and the level changes under it; each tab press must redraw the lock. The
// loop ends at level 20, so the checks after it read the unlocked page.
TEST_F(LobbyMap, TheBossMapIsLockedBelowLevelTwenty) {
    Open();
    for (int level : {19, 20}) {
        Level(level);
        Lobby_map::Press_tap("boss");
        EXPECT_EQ(Shown("layout/layout_boss/thumb/lock"), level < 20) << level;
        if (level < 20) {
            EXPECT_EQ(Text("layout/layout_boss/thumb/lock/t"), Sub(Str(7089), "##", "20"));
        }
    }
    // The title names the first fixed enemy of stage 0, so the expected name is taken from the
    // wave sheet and not written out here.
    const int boss = json_wave::fixed_enemies("boss", 0).front();
    EXPECT_EQ(Text("layout/layout_boss/thumb/t_stage"), "1 " + json_zombie::name(boss));
    EXPECT_EQ(At("layout/layout_boss/thumb")->GetComponent<engine::ui::Image>()->sprite(),
              engine::render::Sprites::Get("new/icon/map/boss_0"));
    EXPECT_EQ(Text("layout/info_reward_wave/mission/t_wave"), Str(7087));
    EXPECT_EQ(Text("layout/info_reward_wave/reward/t_amount"), "2");
}

TEST_F(LobbyMap, EachGateRefusesWithItsToastOrHandsOver) {
    const std::string shortStones = Sub(Str(265), "{name}", Str(7055));
    // Builds the progress refusal: "##" becomes the name of the map to be cleared and "$$" the
    // number of stages required.
    auto progress = [](int mapName, const char* count) {
        return Sub(Sub(Str(9007), "##", Str(mapName)), "$$", count);
    };
    // Rows sit on either side of a limit with the other conditions met, so each refusal has one
    // cause. The tower and artifact rows with tiny at 29 show that tiny progress does not count
    // for them. Challenges and the infinite map start with 0 stones.
    struct Case {
        const char* type;
        int stones, level, clearedGeneral, clearedTiny;
        std::string outcome;
    } cases[] = {
        {"general", 9, 1, -1, -1, shortStones},
        {"general", 10, 1, -1, -1, "battle"},
        {"tiny", 9, 1, -1, -1, shortStones},
        {"boss", 14, 20, -1, -1, shortStones},
        {"boss", 15, 19, -1, -1, Sub(Str(7089), "##", "20")},
        {"boss", 15, 20, -1, -1, "battle"},
        {"infinite", 0, 4, -1, -1, Sub(Str(7089), "##", "5")},
        {"infinite", 0, 5, -1, -1, "battle"},
        {"challenge_chip", 0, 1, -1, 3, progress(9002, "5")},
        {"challenge_chip", 0, 1, -1, 4, "battle"},
        {"challenge_part", 0, 1, -1, 8, progress(9002, "10")},
        {"challenge_part", 0, 1, -1, 9, "battle"},
        {"challenge_tower", 0, 1, 8, 29, progress(9001, "10")},
        {"challenge_tower", 0, 1, 9, -1, "battle"},
        {"challenge_artifact", 0, 1, 18, 29, progress(9001, "20")},
        {"challenge_artifact", 0, 1, 19, -1, "battle"},
    };
    for (const Case& c : cases) {
        Stones(c.stones);
        Level(c.level);
        Cleared(c.clearedGeneral, c.clearedTiny, -1);
        // The type is set directly, without opening the map, so Set_stage_id must follow to bring
        // the stage in line with it. Both come after Cleared, so that the progress of this row is
        // in place.
        Lobby_map::selected_map_type = c.type;
        Lobby_map::Set_stage_id();
        EXPECT_EQ(PressBattle(), c.outcome) << c.type << " stones " << c.stones << " level " << c.level;
    }
}

TEST_F(LobbyMap, AChallengeCoolsDownForItsFullTime) {
    // Tiny id 4 is the fifth stage, just enough for this challenge, so the cool-down is the one
    // gate left that can refuse.
    Cleared(-1, 4, -1);
    Stones(0);
    Lobby_map::selected_map_type = "challenge_chip";
    // Stamps keep whole seconds and the press reads the clock in the same frame, so the
    // clock stands on a whole second: 3599 s are 3599 s.
    const int64_t now = engine::DeviceClock::UtcNowMs() / 1000 * 1000 + 1000;
    engine::DeviceClock::Set(now);
    // The limit is inclusive: 3599 seconds after the stamp the press is refused, at exactly 3600
    // it goes through.
    for (int ago : {3599, 3600}) {
        TimeManager_stamp::SetDateTimeStamp("challenge_chip", DateTime{now - ago * 1000LL});
        EXPECT_EQ(PressBattle(), ago < 3600 ? Str(9013) : "battle") << ago;
    }
}

TEST_F(LobbyMap, TheRefreshEndsACoolDownForItsPriceInGems) {
    Cleared(-1, 4, -1);
    Open();
    // Check with offset 0 stamps the present moment, which starts the cool-down; a negative
    // offset, as used further down, places the stamp that many seconds in the past.
    Run(TimeManager_stamp::Check("challenge_chip", 0));
    SpecialPage("challenge_chip");
    const std::string lock = "layout/layout_special/thumb/lock";
    EXPECT_TRUE(Shown(lock));
    EXPECT_FALSE(Shown(lock + "/icon"));
    EXPECT_TRUE(Shown(lock + "/btn_refresh"));
    EXPECT_EQ(Text(lock + "/btn_refresh/t_price"), "200");
    // The lock text is filled by a timer, so real time has to pass first. Only the prefix is
    // compared, because the remaining time behind it keeps changing.
    game.WaitReal(0.5);
    EXPECT_EQ(Text(lock + "/t").rfind(Str(7002) + " : ", 0), 0u) << Text(lock + "/t");

    // One gem short of the price of 200: the press must leave both the stamp and the balance as
    // they were.
    Balances({{"GE", 199}});
    Run(Lobby_map_special::Press_unlock());
    EXPECT_EQ(ToastText(), Sub(Str(265), "{name}", Str(4043)));
    EXPECT_TRUE(TimeManager_stamp::isKey("challenge_chip"));
    EXPECT_EQ(BackendBalance("GE"), 199);

    // Two presses, the second while the first pays: the gems are taken once.
    Balances({{"GE", 400}});
    PressTwice("canvas/ui_new/" + kMap + lock + "/btn_refresh");
    // The lock's timer may have read the removed stamp meanwhile, which writes it back as
    // long over.
    EXPECT_TRUE(Run(TimeManager_stamp::isFinish("challenge_chip", 3600)));
    EXPECT_FALSE(Shown(lock));
    // 400 gems would have paid for both presses, so 200 left, and not 0, is what proves the single
    // charge.
    EXPECT_EQ(BackendBalance("GE"), 200);

    // A stamp older than the cool-down shows the lock only until the timer's first poll.
    Run(TimeManager_stamp::Check("challenge_chip", -3601));
    Lobby_map_special::SetUI_thumb();
    game.WaitReal(0.5);
    EXPECT_FALSE(Shown(lock));

    // From a page in cool-down to a page locked by progress: the lock with its icon.
    Run(TimeManager_stamp::Check("challenge_chip", 0));
    Lobby_map_special::SetUI_thumb();
    // On the special tab the stage arrows step through pages. The next challenge needs ten tiny
    // stages and five are cleared, so its lock is one of progress and offers no refresh.
    Lobby_map::Set_stageNext();
    EXPECT_EQ(Lobby_map::selected_map_type, "challenge_part");
    EXPECT_TRUE(Shown(lock));
    EXPECT_TRUE(Shown(lock + "/icon"));
    EXPECT_FALSE(Shown(lock + "/btn_refresh"));
    EXPECT_EQ(Text(lock + "/t"), Sub(Sub(Str(9007), "##", Str(9002)), "$$", "10"));
}

TEST_F(LobbyMap, AChallengeStageIsDrawnOnceAndOnlyAValidStoredStageIsKept) {
    const std::string key = "challenge_chip_selected_stage_id";
    Cleared(-1, 4, -1);
    // With id 4 as the last cleared stage, the draw is from 0 to 3. The result is stored under the
    // key, which is what makes the repeated reads below agree.
    const int drawn = Lobby_map_special::StageOf("challenge_chip");
    EXPECT_GE(drawn, 0);
    EXPECT_LT(drawn, 4) << "among the cleared stages but the last";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Lobby_map_special::StageOf("challenge_chip"), drawn);
    EXPECT_EQ(prefs::Get_data(key)->AsInt(), drawn);

    // A cleared challenge deletes its stage; the next read draws and stores one again. So does
    // a stored value that names no stage of the source map.
    const std::vector<Value> bad = {Value(-1), Value(30), Value(std::string("3"))};
    prefs::Del(key);
    // Runs one round more than there are bad values. The first round reads with the key deleted;
    // each later one reads the bad value stored at the end of the round before, and must replace
    // it with a valid stage.
    for (size_t i = 0; i <= bad.size(); ++i) {
        const int stage = Lobby_map_special::StageOf("challenge_chip");
        EXPECT_GE(stage, 0);
        EXPECT_LT(stage, 4);
        EXPECT_EQ(prefs::Get_data(key)->AsInt(), stage);
        if (i < bad.size()) prefs::Set_data(key, bad[i].is(Value::Kind::Int) ? "int" : "string", bad[i]);
    }

    // The first read of a page still locked by progress already draws its stage.
    Cleared(-1, -1, -1);
    prefs::Del("challenge_part_selected_stage_id");
    Open();
    SpecialPage("challenge_part");
    EXPECT_EQ(prefs::Get_data("challenge_part_selected_stage_id")->AsInt(), 0);
}

TEST_F(LobbyMap, TheInfinitePageShowsTheRecordAndItsMissions) {
    Level(5);
    Open();
    SpecialPage("infinite");
    const std::string mission = "layout/info_reward_time/mission/";
    // Removing the placeholder leaves the bare unit text, which the expected strings below put
    // behind their own numbers.
    const std::string minutes = Sub(Str(7016), "##", "");
    // Records are in seconds, missions in steps of five minutes. 299 s is one short of 5 minutes,
    // so that mission stays open with no next one shown. 700 s is 11 min 40 s: the 10-minute
    // mission is ticked and 15 is next.
    struct Case {
        int record;
        std::string current;
        bool check, next;
        std::string nextText;
    } cases[] = {{0, Sub(Str(7016), "##", "5"), false, false, ""},
                 {299, Sub(Str(7016), "##", "5"), false, false, ""},
                 {700, "10 " + minutes, true, true, "15" + minutes}};
    for (const Case& c : cases) {
        userData::Set_record("map_infinite", c.record);
        Lobby_map::SetUI();
        EXPECT_TRUE(Shown("layout/info_reward_time"));
        EXPECT_FALSE(Shown("layout/info_reward_wave"));
        EXPECT_EQ(Text(mission + "current/t_min"), c.current) << c.record;
        EXPECT_EQ(Shown(mission + "current/checkbox/check"), c.check) << c.record;
        EXPECT_EQ(Shown(mission + "next"), c.next) << c.record;
        if (c.next) {
            EXPECT_EQ(Text(mission + "next/t_min"), c.nextText);
        }
        EXPECT_EQ(Text("layout/layout_special/thumb/t_record"),
                  c.record <= 0 ? Str(7017) : tool::TimeString(c.record, "SEC"));
    }
    EXPECT_FALSE(Shown("layout/layout_special/thumb/lock")) << "open from level 5";
    EXPECT_TRUE(Icons("special").empty());

    // Stepping through the pages: the leaderboard button only on the infinite page, the dot
    // of the selected page marked.
    for (int page = 0; page < 5; ++page) {
        EXPECT_EQ(Lobby_map_special::selected_map_id, page);
        EXPECT_EQ(Shown("layout/btns/btn_rank"), page == 0) << page;
        EXPECT_EQ(Shown("layout/layout_special/thumb/btn_next"), page < 4) << page;
        int dots = 0;
        for (engine::GameObject* dot : At("layout/pages")->Children()) {
            // Dots being replaced can still be among the children after a page step; counting them
            // would spoil the total of five.
            if (dot->IsBeingDestroyed()) continue;
            EXPECT_EQ(engine::Find(*dot, "selector")->activeSelf(), dot->name() == std::to_string(page));
            ++dots;
        }
        EXPECT_EQ(dots, 5);
        Lobby_map::Set_stageNext();
        game.WaitFrames(1);
    }
    EXPECT_EQ(Lobby_map_special::selected_map_id, 4) << "no page past the last";
}

TEST_F(LobbyMap, TheEnemyRowListsEachEnemyOnceAndOnlyForOpenStages) {
    Cleared(3, 4, -1);
    Open();
    Lobby_map::Press_tap("general");  // stage id 4: default 0, 1 and fixed 7, 0
    // Enemy 0 is in both lists but gets one icon, at its first position; the fixed enemies follow
    // the default ones.
    EXPECT_EQ(Icons("general"), (std::vector<int>{0, 1, 7}));
    Lobby_map::Set_stagePrevious();
    EXPECT_EQ(Icons("general"), (std::vector<int>{0, 1})) << "the row follows the stage step";

    SpecialPage("challenge_chip");
    const int stage = Lobby_map_special::StageOf("challenge_chip");
    // The stage is drawn, so the expected row is built from the sheet by the same rule: default
    // enemies first, then each fixed one not yet listed.
    std::vector<int> expected;
    for (int id : json_wave::default_enemies("tiny", stage)) expected.push_back(id);
    for (int id : json_wave::fixed_enemies("tiny", stage))
        if (std::find(expected.begin(), expected.end(), id) == expected.end()) expected.push_back(id);
    EXPECT_EQ(Icons("special"), expected);

    // The chip row is one tiny stage short and the artifact row is below its 20 general stages, so
    // both stay empty. General id 11 is past the tower's ten, so its icons appear. The infinite
    // page has none even with high progress.
    struct Case {
        const char* type;
        int clearedGeneral, clearedTiny;
        bool icons;
    } cases[] = {{"challenge_chip", 3, 3, false},
                 {"challenge_tower", 11, -1, true},
                 {"challenge_artifact", 11, -1, false},
                 {"infinite", 39, 29, false}};
    for (const Case& c : cases) {
        Cleared(c.clearedGeneral, c.clearedTiny, -1);
        SpecialPage(c.type);
        EXPECT_EQ(!Icons("special").empty(), c.icons) << c.type;
    }
}

TEST_F(LobbyMap, AnEnemyIconOpensItsDetail) {
    Open();
    game.WaitFrames(1);
    // Pressing the first icon must carry its own enemy id, 0, into the dialog. The assertion
    // guards the front() call against an empty row.
    const std::vector<engine::GameObject*> icons = At("layout/layout_tiny/thumb/enemies")->Children();
    ASSERT_FALSE(icons.empty());
    ASSERT_TRUE(game.Press(icons.front()->Path()));
    EXPECT_TRUE(Dialog_enemyDetail::tr()->activeSelf());
    EXPECT_EQ(Dialog_enemyDetail::enemy_id, 0);
    struct Case {
        int enemy;
        int travels;
        std::string resistance;  // "" for no resistance row
    } cases[] = {{0, 6006, ""}, {3, 6007, ""}, {16, 6007, "bow 50%"}};
    const std::string d = "window/dialog_enemyDetail/layout/";
    // Shows each enemy in the same dialog without closing it, so every row must be redrawn,
    // including the resistance row, which is hidden for enemies that have none.
    for (const Case& c : cases) {
        Dialog_enemyDetail::Show(c.enemy);
        EXPECT_EQ(TextAt(d + "info/t_name"), json_zombie::name(c.enemy));
        EXPECT_EQ(TextAt(d + "skill/fly/t_value"), tool::Set_yellow(Str(c.travels))) << c.enemy;
        EXPECT_EQ(TextAt(d + "skill/hp/t_value"), tool::Set_yellow(json_zombie::desc_hp(c.enemy)));
        engine::GameObject* row = engine::Find(*v::trUI_new(), d + "skill/resistance");
        EXPECT_EQ(row->activeSelf(), !c.resistance.empty()) << c.enemy;
        if (!c.resistance.empty()) {
            EXPECT_EQ(TextAt(d + "skill/resistance/t_value"), tool::Set_yellow(c.resistance));
        }
    }
    ASSERT_TRUE(game.Press("canvas/ui_new/" + d + "btns/btn_close"));
    EXPECT_FALSE(Dialog_enemyDetail::tr()->activeSelf());
}

TEST_F(LobbyMap, TheDeckStripMarksTheSelectedDeck) {
    Open();
    // Deck 0 comes last so that the icon check after the loop reads the strip for that deck. In
    // the strip, the "dis" object is active on the selected deck's button and off on the other
    // two.
    for (int deck : {1, 2, 0}) {
        Lobby_map::Press_deck(deck);
        EXPECT_EQ(userData::selected_deckId("unit"), deck);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Shown("layout/deck/btns/btn_deck_" + std::to_string(i) + "/dis"), i == deck) << deck;
    }
    EXPECT_EQ(At("layout/deck/0/icon")->GetComponent<engine::ui::Image>()->sprite(),
              engine::render::Sprites::Get("new/icon/unit/10"));
    EXPECT_EQ(Text("layout/deck/btns/btn_deck_edit/t_value"), Str(7020));
}

TEST_F(LobbyMap, ASweepPressNeedsATicketFirstThenTheStones) {
    // The first row lacks both tickets and stones, and its ticket toast is what proves the order
    // of the checks. The second is one stone short of the price of 10; the third passes, so its
    // toast text stays empty.
    struct Case {
        int tickets, stones;
        std::string outcome;
    } cases[] = {
        {0, 0, Sub(Str(265), "{name}", Str(242))}, {1, 9, Sub(Str(265), "{name}", Str(225))}, {1, 10, ""}};
    Lobby_map::selected_map_type = "general";
    for (const Case& c : cases) {
        Balances({{"SW", static_cast<double>(c.tickets)}, {"AP", static_cast<double>(c.stones)}});
        Toast::Hide();
        Run(Lobby_map::Press_sweep());
        EXPECT_EQ(ToastText(), c.outcome) << c.tickets << " " << c.stones;
    }
    EXPECT_TRUE(Dialog_sweep::tr()->activeSelf()) << "the press that passes opens the sweep window";
    // Nothing is spent at entry; the one-stage sweep takes one price and opens the result as a clear.
    EXPECT_EQ(BackendBalance("SW"), 1);
    EXPECT_EQ(BackendBalance("AP"), 10);
    // The sweep is paid for here and not at the press: the 10 stones still there after the window
    // opened are now gone.
    Run(Lobby_map::Process_sweep());
    EXPECT_EQ(BackendBalance("AP"), 0);
    EXPECT_TRUE(Dialog_result::tr()->activeSelf());
}

TEST_F(LobbyMap, TheConsolationCounterIsRefilledAndStamped) {
    // Starts from an emptied counter so that the 3 read back can come only from the refill. The
    // stamp must be written along with it.
    userData::countInfiniteFailRewardDaily(0);
    Run(Lobby_map::Charge_infiniteFailReward());
    EXPECT_EQ(userData::countInfiniteFailRewardDaily(), 3);
    EXPECT_TRUE(TimeManager_stamp::isKey("LASTTIME_CHANGED_INFINITE_FAIL_REWARD"));
}

}  // namespace
