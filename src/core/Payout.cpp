/*
 * Claims a payout name in the shared set; a caller that drops the returned Running frees the name
 * at once.
 */
#include "core/Payout.h"

#include <utility>

#include "core/tool.h"

namespace qm::Payout {

Running Start(std::string name) {
    if (!running.insert(name).second) {
        tool::tshow("PAYOUT " + name + " RUNS ALREADY; THE PRESS IS IGNORED");
        return Running();
    }
    return Running(std::move(name));
}

}  // namespace qm::Payout
