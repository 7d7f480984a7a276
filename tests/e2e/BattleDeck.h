#pragma once

#include <string>

#include <gtest/gtest.h>

#include "battle/Units.h"
#include "support/TestGame.h"

// Battle steps of the end-to-end tests, taken through the pointer as a player takes them.
namespace qmtest {

// Drags the arrow tower (deck card 1) onto the field above the life tower, trying a few
// points until one is free; the camera stays where it is meanwhile.
inline void PlaceArrowTower(TestGame& game) {
    for (float x : {200.0f, 100.0f})
        for (float y : {260.0f, 220.0f, 300.0f, 180.0f})
            if (qm::Units::data.empty()) {
                game.Drag("canvas/ui_new/window/hud_ingame/bottom/deck/1", x, y);
                game.WaitFrames(3);
            }
    ASSERT_EQ(qm::Units::data.size(), 1u) << "the tower is placed";
}

}  // namespace qmtest
