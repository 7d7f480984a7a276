#include "meta/review.h"

namespace qm::review {

void Show() {}
bool isAble() { return false; }
void Process() {}

}  // namespace qm::review
