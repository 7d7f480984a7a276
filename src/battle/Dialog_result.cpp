#include "battle/Dialog_result.h"

namespace qm::Dialog_result {

engine::Task<void> Show(std::string, int) { co_return; }
engine::Task<void> Press_close() { co_return; }
void Hide() {}

}  // namespace qm::Dialog_result
