/*
 * Draws, stores and restores the four daily shop offers, one per grade. Each draw goes to the
 * key-value store, and the fields mirror it: the daily draw fills both, while loading refills the
 * fields from the store and corrects entries that no longer hold. In both places -1 means no
 * offer.
 */
#include "economy/Lobby_shop_tap.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/Value.h"
#include "core/keys.h"
#include "core/prefs.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "playerdata/userData_items.h"
#include "sheets/json_unit.h"

namespace qm::Lobby_shop_tap {
namespace {

constexpr int kGradeFirst = 1;
constexpr int kGradeLast = 4;

// Returns a reference, so the loops below can write the four separate variables by grade number.
int& Field(int grade_id) {
    switch (grade_id) {
        case 1:
            return selected_unit_rare;
        case 2:
            return selected_unit_unique;
        case 3:
            return selected_unit_epic;
        default:
            return selected_unit_legend;
    }
}

// A unit the shop may offer: a row of the unit table that is not a life tower.
bool IsOfferable(int unit_id) {
    const auto& ids = json_unit::ids_unit;
    return std::find(ids.begin(), ids.end(), unit_id) != ids.end();
}

bool OwnedAtGrade(int unit_id, int grade_id) {
    return userData::HasUnit(unit_id) && userData::Get_gradeId("unit", unit_id) >= grade_id;
}

void Store(int grade_id, int unit_id) {
    prefs::Set_data(OfferKey(grade_id), "int", Value(unit_id));
}

// The stored offer: nothing for a missing key, -2 for a value that is not an offer at all.
constexpr int kUnreadable = -2;
std::optional<int> Stored(int grade_id) {
    const std::string key = OfferKey(grade_id);
    // A missing key is kept apart from an unreadable value because loading treats them
    // differently: the first leaves the grade without an offer, the second causes a new draw.
    if (!prefs::Is(key)) return std::nullopt;
    try {
        std::optional<Value> data = prefs::Get_data(key);
        if (!data || !data->is(Value::Kind::Int)) return kUnreadable;
        return data->AsInt();
    } catch (const prefs::ReadError& e) {
        engine::LogInfo("Shop offer " + key + " cannot be read (" + e.what() + "); drawn anew");
        return kUnreadable;
    }
}

}  // namespace

std::string OfferKey(int grade_id) {
    return "selected_shop_unit_id_" + keys_class::grades().at(grade_id);
}

int Set_random_unit_good(int grade_id) {
    const std::vector<int> owned = userData::Get_towerIdsAll_inMyItems();
    std::vector<int> candidates;
    for (const auto& [id, row] : json_unit::data) {
        if (json_unit::type(id) == "lifetower") continue;
        const bool isOwned = std::find(owned.begin(), owned.end(), id) != owned.end();
        // A unit owned at a lower grade still qualifies: for a grade 3 offer, one owned at grade 2
        // is a candidate and one at grade 3 is not.
        if (!isOwned || userData::Get_gradeId("unit", id) < grade_id) candidates.push_back(id);
    }
    const int picked = candidates.empty()
                           ? -1
                           : candidates[engine::Random::Game().Range(0, static_cast<int>(candidates.size()))];
    // An empty result is stored too, replacing the previous offer, which a later load would
    // otherwise bring back.
    Store(grade_id, picked);
    tool::tshow("selected unit : " + keys_class::grades().at(grade_id) + " : " + std::to_string(picked));
    return picked;
}

engine::Task<void> Set_random_unit_goods() {
    // Nothing is awaited in the loop, so no other main-thread code runs between the four draws.
    for (int grade = kGradeFirst; grade <= kGradeLast; ++grade) Field(grade) = Set_random_unit_good(grade);
    co_return;
}

void Load_random_unit_goods() {
    for (int grade = kGradeFirst; grade <= kGradeLast; ++grade) {
        std::optional<int> stored = Stored(grade);
        int& offer = Field(grade);
        if (!stored) {
            // Only the field is set; nothing is drawn or stored until the next daily draw.
            offer = -1;
            continue;
        }
        offer = *stored;
        // The -2 of an unreadable value is no unit id either, so it takes this path to a new draw.
        // A stored -1 is a valid "no offer" and is left alone.
        if (offer != -1 && !IsOfferable(offer)) {
            // The store is the player's to edit: an id the shop would never draw is not granted.
            engine::LogInfo("Shop offer " + OfferKey(grade) + " holds no offerable unit; drawn anew");
            offer = Set_random_unit_good(grade);
            // The new draw already excludes units owned at this grade, so the ownership test below
            // is not needed.
            continue;
        }
        // Unit id 0 is a real unit, so it is withdrawn like any other.
        if (offer >= 0 && OwnedAtGrade(offer, grade)) {
            offer = -1;
            Store(grade, -1);
        }
    }
}

int& selected_unit(int grade) {
    switch (grade) {
        case 1:
            return selected_unit_rare;
        case 2:
            return selected_unit_unique;
        case 3:
            return selected_unit_epic;
        default:
            return selected_unit_legend;
    }
}

}  // namespace qm::Lobby_shop_tap
