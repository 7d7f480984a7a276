#include "battle/Pool.h"

namespace qm::Pool {

engine::GameObject* getObj(std::string_view, std::string_view) { return nullptr; }

}  // namespace qm::Pool
