#pragma once

#include "../economy/EconomyGame.h"
#include "playerdata/userData.h"
#include "playerdata/userData_default.h"

// The economy fixture with a new player's owned units and life tower, which the base camp's
// screens and the deck's battle stats read.
namespace qmtest {

class BasecampGame : public EconomyGame {
  protected:
    BasecampGame() {
        qm::userData::data_myItems["unit"] = qm::userData_default::get_new_myTowers();
        qm::userData::data_myItems["lifetower"] = qm::userData_default::get_new_myLifeTowers();
    }
};

}  // namespace qmtest
