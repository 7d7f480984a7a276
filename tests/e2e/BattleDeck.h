#pragma once

#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "battle/Units.h"
#include "support/TestGame.h"

// Battle steps of the end-to-end tests, taken through the pointer as a player takes them.
namespace qmtest {

// Drags deck card `card` onto the field above the life tower, trying the columns `xs` and a few
// heights in each until the unit stands; the camera stays where it is meanwhile. Answers whether
// the card was placed.
inline bool PlaceCard(TestGame& game, const std::string& card, std::initializer_list<float> xs) {
    const size_t before = qm::Units::data.size();
    for (float x : xs)
        for (float y : {260.0f, 220.0f, 300.0f, 180.0f})
            if (qm::Units::data.size() == before) {
                game.Drag("canvas/ui_new/window/hud_ingame/bottom/deck/" + card, x, y);
                game.WaitFrames(3);
            }
    return qm::Units::data.size() > before;
}

// The arrow tower (deck card 1) as the battle's first unit.
inline void PlaceArrowTower(TestGame& game) {
    PlaceCard(game, "1", {200.0f, 100.0f});
    ASSERT_EQ(qm::Units::data.size(), 1u) << "the tower is placed";
}

}  // namespace qmtest
