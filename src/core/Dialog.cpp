/*
 * Turns a dialog request into bookkeeping: an optional log line and one window name, without
 * duplicates.
 */
#include "core/Dialog.h"

#include "core/states.h"
#include "core/tool.h"

namespace qm::Dialog {

void Show(const std::string& type) {
    if (type == "disagreeGdpr") tool::tshow("GDPR disagree");
    if (!states::isOpened("dialog_noty")) states::openedWindows.push_back("dialog_noty");
}

}  // namespace qm::Dialog
