/*
 * Watches for a second sign-in through the backend client: Start begins the alive check, Update
 * asks for duplicates, and a positive answer leads to the quitting notice. Without a client, both
 * do nothing.
 */
#include "accounts/zavod_duplicateChecker.h"

#include "backend/zavod.h"
#include "core/tool.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "sheets/json.h"

#include "core/Dialog_notice.h"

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
    // The callback holds `this`, so the component must stay alive until the client has called
    // back.
    zavod::plugin->Account().CheckDuplicate([this](bool isDuplicate) {
        if (isDuplicate) OnDuplicate();
    });
}

void zavod_duplicateChecker::OnDuplicate() {
    detected_ = true;
    tool::tshow("Duplicate connection has been detected.");
    Dialog_notice::Show_back_single(json::strUI(8004), json::strUI(8003),
                                    [] { engine::Application::Quit(); });
}

}  // namespace qm
