#include "accounts/zavod_contact.h"

#include "backend/zavod.h"
#include "core/tool.h"

namespace qm::zavod_contact {
namespace {

// The one close callback of every opening: it only notes the closing.
void OnClose() {
    tool::tshow("Close Callback");
}

}  // namespace

void Show() {
    tool::tshow("---------------------- zavod. contact show");
    if (!zavod::plugin) {
        tool::show_error("ZAVOD : NO CLIENT FOR HELP DESK");
        return;
    }
    zavod::IncreaseCall();
    zavod::plugin->OpenHelpDeskPlayerMode(zavod::uuId(), OnClose);
}

}  // namespace qm::zavod_contact
