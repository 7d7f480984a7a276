/*
 * Follows rewards from code to window. Make_rewards turns codes into records; Get sends the
 * resources among them to the backend in one charge, puts the items into their stores and queues
 * what was stored in que_forUI; the window then turns the queue into tiles, one after another, in
 * pool_items. The tests check each of these stages and the closing of the window, which has to
 * stop the tiles and empty the queue. Stores, queue and tiles are shared by the whole game, so a
 * window is closed before the next grant is tested.
 */
#include <set>
#include <string>
#include <vector>

#include "EconomyGame.h"
#include "core/configs.h"
#include "core/tool.h"
#include "economy/Lobby_shop_tap.h"
#include "economy/Rewards.h"
#include "economy/Rewards_ui.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "playerdata/userData.h"
#include "sheets/json_part.h"
#include "sheets/json_resource.h"

namespace {

using namespace qm;

class RewardsTest : public qmtest::EconomyGame {
  protected:
    // The constructor runs before SetUp, so the draws made there already follow the fixed seed.
    RewardsTest() { engine::Random::Game().Seed(424242); }
    // Sets the keys in the same order as Make_rewards does for resources, so hand-made and
    // generated records look alike.
    static Dict Res(int id, int amount) {
        Dict d;
        d["item_type"] = "resource";
        d["item_id"] = id;
        d["amount"] = amount;
        return d;
    }
    int Tiles() const { return static_cast<int>(Rewards::pool_items.size()); }
    // The index must be that of an existing tile and the child must exist, since neither lookup is
    // checked here. Tests assert the number of tiles first.
    std::string TileText(int i, const char* child) {
        engine::GameObject* o = engine::Find(*Rewards::pool_items.at(i), child);
        return o->GetComponent<engine::ui::Text>()->text();
    }
};

TEST_F(RewardsTest, EveryCodeKindBecomesItsRecords) {
    // The selected ids steer "unit_rare" and "unit_epic": 6 must come out as unit 6, while -1
    // leaves the choice open, so the epic case accepts any id.
    Lobby_shop_tap::selected_unit_rare = 6;
    Lobby_shop_tap::selected_unit_epic = -1;
    const int spirit = json_resource::id("stone_spirit");
    // The random gem code rolls around this sheet amount, from half of it up to but not including
    // one and a half times. An amount of 100 would give 50 to 149.
    const int r32 = json_resource::result_amount(32);
    struct Case {
        const char* code;
        const char* item_type;  // "" for no record
        std::set<int> ids;      // resource ids, or item ids (stats "id"); empty: any
        int lo, hi;             // amount (resources) or grade (items)
    };
    // The unit codes fix the grade, rare at 1 and epic at 3, while the special codes only rule out
    // grade 0. A level_id code counts from 1 but its price from 0, so level_id_4 pays
    // Get_used_levelstone(3). A code may carry its amount at the end; resource_39 without one
    // gives 1.
    const std::vector<Case> cases = {
        {"unit", "unit", {}, 0, 6},
        {"unit_rare", "unit", {6}, 1, 1},
        {"unit_epic", "unit", {}, 3, 3},
        {"unit_mythic", "", {}, 0, 0},
        {"lifetower", "lifetower", {}, 0, 6},
        {"part", "part", {}, 0, 6},
        {"part_special", "part", {}, 1, 6},
        {"magicstone", "magicstone", {}, 0, 6},
        {"magicstone_special", "magicstone", {}, 1, 6},
        {"artifact", "artifact", {}, 0, 6},
        {"totem", "resource", {50, 51, 52, 53, 54, 55, 56}, 1, 1},
        {"powder", "resource", {10, 11, 12}, 5, 19},
        {"gem_200", "resource", {1}, 200, 200},
        {"diamond_7", "resource", {0}, 7, 7},
        {"gem_random_s", "resource", {1}, r32 / 2, r32 * 3 / 2 - 1},
        {"stone_energy_7", "resource", {2}, 7, 7},
        {"resource_39", "resource", {39}, 1, 1},
        {"resource_39_3", "resource", {39}, 3, 3},
        {"level_id_1",
         "resource",
         {spirit},
         config_price::Get_used_levelstone(0),
         config_price::Get_used_levelstone(0)},
        {"level_id_4",
         "resource",
         {spirit},
         config_price::Get_used_levelstone(3),
         config_price::Get_used_levelstone(3)},
        {"SURVEY", "resource", {1}, 5000, 5000},
        {"box_unit", "", {}, 0, 0},
        {"nothing", "", {}, 0, 0},
    };
    // Only the unknown unit grade is expected to log an error. "box_unit" and "nothing" also give
    // no record, but no error is declared for them.
    game.ExpectError("UNKNOWN UNIT GRADE IN CODE \"unit_mythic\"");
    // Shared by all codes and rounds. Nothing is stored in this test, so ids worked out from the
    // stored items alone would repeat and fail the insert below.
    std::set<int> uniqueIds;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Draws vary per code: each code is turned several times, each time on its own.
        for (int round = 0; round < 12; ++round) {
            std::vector<Dict> records = Rewards::Make_rewards({c.code});
            if (std::string(c.item_type).empty()) {
                EXPECT_TRUE(records.empty());
                continue;
            }
            // An assertion and not an expectation, because the first record is read right after
            // it.
            ASSERT_EQ(records.size(), 1u);
            const Dict& r = records[0];
            EXPECT_EQ(r.at("item_type").AsString(), c.item_type);
            std::vector<std::string> keys;
            for (const auto& [key, value] : r) keys.push_back(key);
            if (std::string(c.item_type) == "resource") {
                EXPECT_EQ(keys, (std::vector<std::string>{"item_type", "item_id", "amount"}));
                if (!c.ids.empty()) {
                    EXPECT_TRUE(c.ids.count(r.at("item_id").AsInt())) << r.at("item_id").AsInt();
                }
                EXPECT_GE(r.at("amount").AsInt(), c.lo);
                EXPECT_LE(r.at("amount").AsInt(), c.hi);
            } else {
                EXPECT_EQ(keys, (std::vector<std::string>{"item_type", "unique_id", "stats"}));
                // For items the id and the grade sit in the nested stats; the record itself only
                // has the type, the unique id and those stats.
                const Dict& stats = r.at("stats").AsDict();
                if (!c.ids.empty()) {
                    EXPECT_TRUE(c.ids.count(stats.at("id").AsInt()));
                }
                EXPECT_GE(stats.at("grade_id").AsInt(), c.lo);
                EXPECT_LE(stats.at("grade_id").AsInt(), c.hi);
                EXPECT_TRUE(uniqueIds.insert(r.at("unique_id").AsInt()).second)
                    << "ids handed out before storing stay distinct";
            }
        }
    }
    // A list keeps the codes' order and skips what it does not know.
    std::vector<Dict> list = Rewards::Make_rewards({"gem_200", "box_unit", "part", "gem_50"});
    // "box_unit" leaves no gap, and the two gem codes stay separate records; they are added up
    // only later, when they are sent and shown.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].at("amount").AsInt(), 200);
    EXPECT_EQ(list[1].at("item_type").AsString(), "part");
    EXPECT_EQ(list[2].at("amount").AsInt(), 50);
}

TEST_F(RewardsTest, AGrantSendsResourcesInOneRequestAndItemsToTheirStoresInOrder) {
    Balances({{"GE", 1000}, {"BU", 0}});
    std::vector<Dict> records = {Res(1, 200)};
    for (Dict& d : Rewards::Make_rewards({"part", "unit", "gem_50", "magicstone", "artifact"}))
        records.push_back(d);
    records.push_back(Rewards::GetReward_box("clear_challenge_tower"));
    // Two records that can never be granted: an unknown item type, and a totem (its key has
    // no currency code).
    Dict unknown;
    // This record has a type and nothing else, so the grant has to reject the type before it reads
    // an id or an amount.
    unknown["item_type"] = "coupon";
    records.push_back(unknown);
    records.push_back(Res(json_resource::id("totem_rare"), 1));
    // The positions in the list are 0 gems, 1 part, 2 unit, 3 gems, 4 magic stone, 5 artifact, 6
    // box, 7 coupon and 8 totem.
    const int part = records[1].at("unique_id").AsInt();
    const int unit = records[2].at("unique_id").AsInt();
    const int stone = records[4].at("unique_id").AsInt();
    const int artifact = records[5].at("unique_id").AsInt();

    const Rewards::Grant grant = Run(Rewards::Get(records));
    EXPECT_EQ(grant.taken, Resource::Taken::Some);
    // One flag per record, in the order of the records, so a caller can match each false to what
    // was not granted: here the coupon and the totem.
    EXPECT_EQ(grant.stored, (std::vector<bool>{true, true, true, true, true, true, true, false, false}));
    EXPECT_EQ(Changes(), std::vector<std::string>{"Charge"});
    // The 200 and 50 gems are summed into one entry, and the box travels in the same request.
    EXPECT_EQ(recorder->sent[0].args, std::vector<std::string>{"GE=250;BU=1;"});
    EXPECT_EQ(BackendBalance("GE"), 1250);
    EXPECT_EQ(BackendBalance("BU"), 1);
    EXPECT_TRUE(userData::data_myItems["part"].contains(part));
    EXPECT_TRUE(userData::data_myItems["magicstone"].contains(stone));
    // Units and artifacts go into the pending store, parts and magic stones straight into the
    // owned items. In both the key is the unique id, not the sheet id.
    EXPECT_TRUE(userData::data_myItems_temp["unit"].contains(unit));
    EXPECT_TRUE(userData::data_myItems_temp["artifact"].contains(artifact));
    EXPECT_FALSE(userData::data_myItems["unit"].contains(unit)) << "a unit waits among the pending items";
    EXPECT_TRUE(engine::LogContains("ERROR : REWARD TYPE NOT FOUND : coupon"));
    EXPECT_TRUE(engine::LogContains("ERROR : REWARD NOT GRANTABLE : totem_rare"));
    std::vector<std::string> saves;
    // Keeps the rest of each save line from the store's name on, which tells my_items_temp from
    // my_items. One line per store also shows that the two items in each are saved together.
    for (const auto& line : engine::LogLines())
        if (line.text.find("ADD QUE : my_items") != std::string::npos)
            saves.push_back(line.text.substr(line.text.find("my_items")));
    EXPECT_EQ(saves, (std::vector<std::string>{"my_items_temp", "my_items"}))
        << "pending items are saved first";
    // The window shows only what was stored.
    ASSERT_EQ(Rewards::que_forUI.size(), records.size() - 2);
    // The queue holds the seven stored records in their original order with the gems still apart.
    // Writing i + 2 on the left avoids subtracting from an unsigned size.
    for (size_t i = 0; i + 2 < records.size(); ++i) EXPECT_EQ(Rewards::que_forUI[i], records[i]) << i;
    EXPECT_TRUE(game.ExpectActive("canvas/ui_new/window/dialog_reward"));
    // The window's component exists only while the window is open; the next test checks that
    // closing removes it.
    EXPECT_NE(v::trSystem()->GetComponent<Rewards_ui>(), nullptr);

    // An empty grant sends and saves nothing and still opens the window.
    Rewards::Press_close();
    recorder->sent.clear();
    // The grant above has already logged its saves, so only the lines added after this point are
    // searched.
    const size_t linesBefore = engine::LogLines().size();
    Run(Rewards::Get({}));
    EXPECT_TRUE(recorder->sent.empty());
    const std::vector<engine::LogLine> lines = engine::LogLines();
    for (size_t i = linesBefore; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].text.find("ADD QUE"), std::string::npos) << "nothing is saved";
    EXPECT_TRUE(game.ExpectActive("canvas/ui_new/window/dialog_reward"));

    // Nothing of the session reaches the log.
    for (const auto& line : engine::LogLines())
        for (const std::string& secret : {zavod::accessToken(), zavod::openId(), zavod::uuId()})
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

TEST_F(RewardsTest, TheWindowShowsATileEveryTenthOfASecondWithGemsLast) {
    Balances({{"GE", 0}, {"BP", 0}});
    // Two gem records are placed around the part, so the test can show that they are merged and
    // moved behind the rest.
    std::vector<Dict> records = {Res(1, 100)};
    records.push_back(*Rewards::GetReward_part(-1, 3, "general"));
    records.push_back(Res(1, 50));
    records.push_back(Res(39, 1));
    records.push_back(Res(json_resource::id("stone_spirit"), 12));
    // The task is started but not run to its end, so the loop below can advance the frames itself
    // and see the tiles arrive.
    engine::Task<Rewards::Grant> grant = Rewards::Get(records);

    // The tiles come one by one, 0.1 s of game time apart, starting the frame after the grant.
    std::vector<double> shownAt;
    // Notes the game time of the frame in which each tile first appears. The limit of 240 frames
    // ends the loop if tiles fail to come.
    for (int frame = 0; frame < 240 && Tiles() < 4; ++frame) {
        game.Runtime().Frame();
        while (static_cast<int>(shownAt.size()) < Tiles()) shownAt.push_back(engine::Time::time());
    }
    ASSERT_TRUE(grant.IsDone());
    ASSERT_EQ(Tiles(), 4);
    // A tile can only appear on a frame, so each gap may miss 0.1 s by up to one frame at 60 per
    // second.
    for (size_t i = 1; i < shownAt.size(); ++i)
        EXPECT_NEAR(shownAt[i] - shownAt[i - 1], 0.1, 1.0 / 60 + 1e-6) << i;
    // Time enough for several more tiles, so a second gem tile would have shown up by now.
    game.WaitGame(0.5);
    EXPECT_EQ(Tiles(), 4) << "the gems make one tile";
    // The part's id was drawn, so the expected name is looked up through the record's own stats.
    EXPECT_EQ(TileText(0, "t_name"), json_part::name(records[1].at("stats").AsDict().at("id").AsInt()));
    EXPECT_EQ(TileText(0, "t_amount"), "");
    EXPECT_TRUE(engine::Find(*Rewards::pool_items[0], "grade")->activeSelf());
    EXPECT_EQ(engine::Find(*Rewards::pool_items[0], "grade")->GetComponent<engine::ui::Image>()->color(),
              tool::GetGradeColor(3));
    EXPECT_EQ(TileText(1, "t_name"), json_resource::name(39));
    EXPECT_EQ(TileText(1, "t_amount"), "") << "an amount of 1 shows no number";
    // Only items have a grade, so the grade mark is hidden on resource tiles.
    EXPECT_FALSE(engine::Find(*Rewards::pool_items[1], "grade")->activeSelf());
    EXPECT_EQ(TileText(2, "t_amount"), "12");
    EXPECT_EQ(TileText(3, "t_name"), json_resource::name(1));
    // 100 and 50 gems added up, on the last tile although gems were the first record.
    EXPECT_EQ(TileText(3, "t_amount"), "150");
    EXPECT_EQ(TextAt("window/dialog_reward/layout/t_desc"), json::strUI(1112) + "\n" + json::strUI(1122));
    EXPECT_TRUE(game.Screenshot(std::string(QM_BINARY_DIR) + "/screenshots/reward_window.png"));

    EXPECT_TRUE(game.Press("canvas/ui_new/window/dialog_reward/layout/btn_close"));
    // Gives the closing a couple of frames to take effect before the window, the tiles and the
    // component are checked.
    game.WaitFrames(2);
    EXPECT_TRUE(game.ExpectInactive("canvas/ui_new/window/dialog_reward"));
    EXPECT_EQ(Tiles(), 0);
    EXPECT_EQ(v::trSystem()->GetComponent<Rewards_ui>(), nullptr);
}

TEST_F(RewardsTest, ClosingWhileTilesAppearRemovesThemAndShowsNoMore) {
    Balances({{"GE", 0}});
    std::vector<Dict> records;
    // Five different resources without gems, so nothing is merged and five tiles would come if the
    // window stayed open.
    for (int id : {39, 35, 36, 30, 32}) records.push_back(Res(id, 2));
    // The grant is complete before the tiles are, so they keep appearing after Run has returned.
    Run(Rewards::Get(records));
    game.Runtime().RunUntil([&] { return Tiles() == 2; }, 2);
    ASSERT_EQ(Tiles(), 2);
    EXPECT_TRUE(game.Press("canvas/ui_new/window/dialog_reward/layout/btn_close"));
    // The three remaining tiles would need only about 0.3 s, so after a whole second any tile
    // still to come would be there.
    game.WaitGame(1.0);
    EXPECT_EQ(Tiles(), 0);
    // Entries left in the queue would turn up in the next reward window.
    EXPECT_TRUE(Rewards::que_forUI.empty());
    // Checks the scene itself and not only the list of tiles, which could be emptied while the
    // objects remain.
    EXPECT_EQ(Rewards::trContent()->childCount(), 0u) << "the tiles made so far are gone";
}

}  // namespace
