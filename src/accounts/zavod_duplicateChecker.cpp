#include "accounts/zavod_duplicateChecker.h"

#include "accounts/zavod.h"
#include "core/tool.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "sheets/json.h"

#if __has_include("core/Dialog_notice.h")
#include "core/Dialog_notice.h"
#define QM_HAS_NOTICE_DIALOG 1
#else
#define QM_HAS_NOTICE_DIALOG 0
#endif

namespace qm {

zavod_duplicateChecker& zavod_duplicateChecker::AttachOnce(engine::GameObject& host) {
    if (auto* present = host.GetComponent<zavod_duplicateChecker>()) return *present;
    return host.AddComponent<zavod_duplicateChecker>();
}

void zavod_duplicateChecker::Start() {
    if (zavod::plugin) zavod::plugin->Account().CheckAliveStart(kAliveIntervalSeconds);
}

void zavod_duplicateChecker::Update() {
    if (!zavod::plugin) return;
    zavod::plugin->Account().CheckDuplicate([this](bool isDuplicate) {
        if (isDuplicate) OnDuplicate();
    });
}

void zavod_duplicateChecker::OnDuplicate() {
    detected_ = true;
    tool::tshow("Duplicate connection has been detected.");
#if QM_HAS_NOTICE_DIALOG
    Dialog_notice::Show_back_single(json::strUI(8004), json::strUI(8003),
                                    [] { engine::Application::Quit(); });
#else
    // A build without the notice dialog cannot ask; the run ends at once instead.
    engine::Application::Quit();
#endif
}

}  // namespace qm
