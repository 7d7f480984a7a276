// The shop's daily unit offers: the draw per grade, what it stores, and how stored offers
// are read back (withdrawn once owned, redrawn when the store holds no offerable unit).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

#include "EconomyGame.h"
#include "core/prefs.h"
#include "economy/Lobby_shop_tap.h"
#include "engine/Random.h"
#include "engine/storage/Storage.h"
#include "playerdata/userData_items.h"
#include "sheets/json_unit.h"

namespace {

using namespace qm;

// The owned-item list is static and outlives a single test, so the constructor empties it; each
// test then starts owning nothing and adds just the units it needs.
class ShopOffers : public qmtest::EconomyGame {
  protected:
    ShopOffers() { userData::data_myItems.clear(); }
    static void Own(int unitId, int gradeId) {
        userData::Add_myItem("unit", unitId, userData::ItemStats{{"id", unitId}, {"grade_id", gradeId}});
    }
    // Reads the store itself and not the value the shop holds in memory, so a test can compare the
    // two. An empty result means the store gave nothing for the key, which differs from a stored
    // -1, the mark for no offer.
    static std::optional<int> StoredOffer(int grade) {
        auto v = prefs::Get_data(Lobby_shop_tap::OfferKey(grade));
        if (!v) return std::nullopt;
        return v->AsInt();
    }
    static int Offer(int grade) { return Lobby_shop_tap::selected_unit(grade); }
    static bool IsLifeTower(int id) { return json_unit::type(id) == "lifetower"; }
};

TEST_F(ShopOffers, EachGradeDrawsOnlyUnitsNotOwnedAtThatGradeAndStoresTheDraw) {
    Own(0, 4);  // legend: never offered up to legend
    Own(6, 1);  // rare: offered from unique up
    // The fixed seed makes the draws repeatable; without it the set comparison below could fail by
    // chance.
    engine::Random::Game().Seed(7);
    for (int grade = 1; grade <= 4; ++grade) {
        std::set<int> seen;
        // With 200 draws each candidate should turn up at least once, so the set can be compared
        // for equality: no forbidden unit appears and no allowed one is left out.
        for (int i = 0; i < 200; ++i) {
            int id = Lobby_shop_tap::Set_random_unit_good(grade);
            ASSERT_EQ(StoredOffer(grade), id);
            ASSERT_FALSE(IsLifeTower(id)) << id;
            seen.insert(id);
        }
        std::set<int> expected(json_unit::ids_unit.begin(), json_unit::ids_unit.end());
        // A unit is barred when its owned grade is at or above the offered one. Unit 0 at grade 4
        // is barred for grades 1 to 4; unit 6 at grade 1 is barred for grade 1 (1 >= 1) and comes
        // back at grade 2.
        expected.erase(0);
        if (grade == 1) expected.erase(6);
        EXPECT_EQ(seen, expected) << "grade " << grade;
    }
    EXPECT_TRUE(game.ExpectLog("selected unit : rare : "));
}

TEST_F(ShopOffers, NoCandidateStoresNoOffer) {
    for (int id : json_unit::ids_unit) Own(id, 3);
    // With each unit owned at grade 3 the draw has no candidate. It answers -1 and also stores it,
    // so the key exists afterwards instead of keeping an older offer.
    EXPECT_EQ(Lobby_shop_tap::Set_random_unit_good(3), -1);
    EXPECT_EQ(StoredOffer(3), -1);
    EXPECT_NE(Lobby_shop_tap::Set_random_unit_good(4), -1);  // owned below legend
}

TEST_F(ShopOffers, TheDailyDrawFillsAllFourGrades) {
    Run(Lobby_shop_tap::Set_random_unit_goods());
    for (int grade = 1; grade <= 4; ++grade) {
        EXPECT_GE(Offer(grade), 0) << grade;
        EXPECT_EQ(StoredOffer(grade), Offer(grade)) << grade;
    }
}

// What a shown tab makes of each stored form: kept, withdrawn, or drawn anew.
TEST_F(ShopOffers, StoredOffersAreReadBackOnlyWhenValid) {
    // NoOffer looks only at the value in memory, since the key may be missing. Withdrawn also
    // demands that -1 was written back over the stored unit.
    enum class Expect { NoOffer, Kept, Withdrawn, Redrawn };
    struct Case {
        const char* name;
        int grade;
        std::function<void(const std::string& key)> store;
        Expect expect;
        int id = -1;
    };
    // The returned closure runs later, from the case table, so it holds its own copy of v.
    auto storeInt = [](int v) {
        return [v](const std::string& key) { prefs::Set_data(key, "int", Value(v)); };
    };
    Own(7, 1);  // owned below unique: the unique offer of unit 7 stays
    Own(0, 2);  // unit 0 at unique: its unique offer goes
    Own(8, 4);
    const std::vector<Case> cases = {
        {"missing key", 1, [](const std::string& key) { prefs::Del(key); }, Expect::NoOffer},
        {"no offer", 1, storeInt(-1), Expect::NoOffer},
        {"a unit not owned", 1, storeInt(9), Expect::Kept, 9},
        {"owned below the grade", 2, storeInt(7), Expect::Kept, 7},
        {"unit 0 owned at the grade", 2, storeInt(0), Expect::Withdrawn},
        {"owned above the grade", 3, storeInt(8), Expect::Withdrawn},
        {"a life tower", 3, storeInt(100), Expect::Redrawn},
        {"no such row", 4, storeInt(9999), Expect::Redrawn},
        {"a negative id", 4, storeInt(-7), Expect::Redrawn},
        {"a text", 4, [](const std::string& key) { prefs::Set_data(key, "string", Value("7")); },
         Expect::Redrawn},
        {"unreadable", 4,
         [](const std::string& key) { engine::Storage::Current()->prefs().Set(key, "com#garbage"); },
         Expect::Redrawn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing all four keys keeps an offer from the previous case out of this one; only the
        // grade under test then holds something when the offers are loaded.
        for (int g = 1; g <= 4; ++g) prefs::Del(Lobby_shop_tap::OfferKey(g));
        c.store(Lobby_shop_tap::OfferKey(c.grade));
        Lobby_shop_tap::Load_random_unit_goods();
        const int offer = Offer(c.grade);
        switch (c.expect) {
            case Expect::NoOffer:
                EXPECT_EQ(offer, -1);
                break;
            case Expect::Kept:
                EXPECT_EQ(offer, c.id);
                EXPECT_EQ(StoredOffer(c.grade), c.id);
                break;
            case Expect::Withdrawn:
                EXPECT_EQ(offer, -1);
                EXPECT_EQ(StoredOffer(c.grade), -1);
                break;
            case Expect::Redrawn:
                // The redraw is random, so any id from the unit list will do; that the store holds
                // the same id shows the bad value was replaced.
                EXPECT_TRUE(std::count(json_unit::ids_unit.begin(), json_unit::ids_unit.end(), offer))
                    << offer;
                EXPECT_EQ(StoredOffer(c.grade), offer);
                break;
        }
    }
}

}  // namespace
