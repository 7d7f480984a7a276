#pragma once

#include <utility>
#include <vector>

#include "engine/GameObject.h"

// The grade-buff list that the detail dialogs show: the upgrade rows an item's grades unlock,
// each with its amount times the number of grades that name it, under a title with the grade
// name. Callers count the rows their own way; this draws them.
namespace qm::GradeBuffList {

// Upgrade row id and its count, in the order the rows first appeared.
using Counts = std::vector<std::pair<int, int>>;

// Adds `delta` to the row's count, appending the row when it is new.
void Add(Counts& counts, int row, int delta);

// Shows the panel exactly when a row was counted and fills its "t_name" (the grade's name, a
// grey " / " and text 464) and "t_amount" (one line per row, its name with "##" replaced by
// the amount: whole for an "amount" row, ×100 with one decimal for a rate). The amount is
// yellow, or red when it is not positive and `redWhenNotPositive`. "t_name" aligns to the
// upper left for two or more rows, middle left otherwise.
void Draw(engine::GameObject* panel, int grade, const Counts& counts, bool redWhenNotPositive);

}  // namespace qm::GradeBuffList
