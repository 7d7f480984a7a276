#include "core/Dialog_system.h"

#include "engine/Log.h"

namespace qm::Dialog_system {

void Show_error(std::string code) {
    engine::LogError("system error " + code);
}

}  // namespace qm::Dialog_system

namespace qm::Dialog_system {

void Show_needInternet() {
    engine::LogError("system error: internet required");
}

}  // namespace qm::Dialog_system
