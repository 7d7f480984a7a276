#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The detail "window/dialog_artifactDetail" of one owned artifact: name, icon and grade, its
// rolled stat, its level with the bonus of one level, the buffs its grades grant, the units it
// applies to, the in-deck badge and the level-stone and grade-stone balances. It runs the
// artifact's level-up (paid in "stone_spirit"), grade-up from epic on (paid in "stone_unique")
// and dismantle of an artifact in no deck. Each action holds the waiting overlay while it runs.
namespace qm::Dialog_artifactDetail {

inline int artifact_id = -1;  // the artifact shown
inline const engine::StartValues startValues{artifact_id};
inline const std::vector<std::string> resource_names = {"stone_unique", "stone_spirit"};

engine::GameObject* tr();
// Shows the panel for that artifact id and fills it.
void Show(int unit_id);
void Hide();
void Press_close();
bool isShow();
// Fills everything; the buttons' affordability and the balances arrive with their reads.
void SetUI();

int price_levelup();
int price_gradeup();
// One level for "stone_spirit"; the level rises only when the payment was taken.
engine::Task<void> Press_levelup();
// One grade for "stone_unique" from grade 3 on; the grade rises only when the payment was taken.
engine::Task<void> Press_gradeup();
// Turns an artifact in no deck into its refund; the artifact goes only once the refund is granted.
engine::Task<void> Press_dismantle();

}  // namespace qm::Dialog_artifactDetail
