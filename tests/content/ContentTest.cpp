// The game's own sheets: what they must hold for the game to be playable.
#include <gtest/gtest.h>

#include "support/GameSheets.h"

#include <set>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "sheets/Content_check.h"
#include "sheets/json.h"
#include "sheets/json_language.h"
#include "sheets/json_unit.h"
#include "sheets/json_wave.h"
#include "sheets/json_zombie.h"

using namespace qm;

namespace {

// Parses the sheets before each test, because the tests read the static tables this fills. When
// parsing fails, the fatal assertion in SetUp makes the framework skip the test body, so no test
// runs on missing data.
class Content : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(json::ParsingSheets(qmtest::GameSheets())); }
};

TEST_F(Content, EveryStageOfEveryMapTypeNamesExistingEnemies) {
    struct Case {
        const char* mapType;
        int minStages;
    } cases[] = {{"general", 30}, {"tiny", 1}, {"boss", 1}, {"infinite", 1}};
    for (const auto& c : cases) {
        // Stage ids count from 0, so the last id plus one is the number of stages: 30 general
        // stages need a last id of at least 29.
        int last = json_wave::last_stage_id(c.mapType);
        EXPECT_GE(last + 1, c.minStages) << c.mapType;
        for (int stage = 0; stage <= last; ++stage) {
            // The fixed and the default enemies are joined into one list, so a stage may lack
            // either kind but not both.
            std::vector<int> enemies = json_wave::fixed_enemies(c.mapType, stage);
            for (int e : json_wave::default_enemies(c.mapType, stage)) enemies.push_back(e);
            EXPECT_FALSE(enemies.empty()) << c.mapType << " stage " << stage;
            for (int e : enemies)
                EXPECT_TRUE(json_zombie::data.contains(e))
                    << c.mapType << " stage " << stage << " enemy " << e;
        }
    }
}

TEST_F(Content, EveryUnitAndLifeTowerHasThreeUpgradeCards) {
    EXPECT_GE(json_unit::ids_unit.size(), 18u) << "every kind of tower and soldier";
    // Comparing vectors also fixes the order and the length, so an additional life tower fails
    // here too.
    EXPECT_EQ(json_unit::ids_lifetower, (std::vector<int>{100, 101, 102, 103}));
    std::vector<int> all = json_unit::ids_unit;
    all.insert(all.end(), json_unit::ids_lifetower.begin(), json_unit::ids_lifetower.end());
    for (int id : all) EXPECT_EQ(json_unit::getIngame_upgradeCards(id).size(), 3u) << "unit " << id;
}

TEST_F(Content, NoLanguageCellIsEmpty) {
    // With an empty table the loops below would pass without checking a single cell.
    ASSERT_FALSE(json_language::data.empty());
    for (const auto& [id, row] : json_language::data)
        for (const auto& column : json_language::languageColumns()) {
            // A row that lacks the column fails just like one whose cell is empty.
            auto it = row.find(std::string(column.stored));
            EXPECT_TRUE(it != row.end() && !it->second.empty())
                << "text " << id << " column " << column.stored;
        }
}

// Every id and asset name the sheets refer to exists: units, upgrades, enemies, stage maps,
// unit and enemy templates, icons, texts.
TEST_F(Content, TheContentCheckFindsNothingInThePackagedAssets) {
    std::vector<std::string> faults;
    // Faults are gathered as text and compared with an empty list, so a failure shows the faults
    // themselves and not just a count.
    for (const auto& f :
         content_check::Check(qmtest::GameSheets(), content_check::AssetsFolder(engine::assets::Root())))
        faults.push_back(content_check::ToString(f));
    EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace
