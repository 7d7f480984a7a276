#pragma once

#include "engine/GameObject.h"

// The group headers of the lists sorted by grade (the unit and artifact deck pickers and the
// magic-stone dialog): a child of the list named by a grade key ("common" ... "supreme") is
// that grade's group, and its label "tap/t" shows the grade's name as every other screen
// names it (tool::GetGradeName).
namespace qm::GradeHeaders {

// Labels the header of every grade group found directly under `content`.
void SetUI(engine::GameObject& content);

}  // namespace qm::GradeHeaders
