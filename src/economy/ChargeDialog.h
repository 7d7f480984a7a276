#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Payout.h"
#include "core/Toast.h"
#include "core/Waiting.h"
#include "core/tool.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "playerdata/TimeManager_stamp.h"
#include "sheets/json.h"

// What the two recharge dialogs (death stones and sweep tickets) share: wiring their buttons,
// writing their labels, the refusal toasts, the daily-counter label, the waiting overlay that
// covers a press, and the redraw of the free-charge button with its cool-down countdown. Each
// dialog keeps its own panel, amounts and refusal order. Main thread only.
namespace qm::ChargeDialog {

// Adds `action` to the click of the button at `path` under `panel` (logged when missing).
void Wire(engine::GameObject& panel, const char* path, void (*action)());
// Wires a recharge dialog's free and paid buttons and both of its close buttons.
void WireButtons(engine::GameObject& panel, void (*ad)(), void (*gem)(), void (*close)());
// Writes `text` into the label at `path` under `panel`; nothing when either is missing.
void SetText(engine::GameObject* panel, const std::string& path, const std::string& text);
// The negative toast of the text `textId`.
void Refuse(int textId);
// The negative toast "not enough {name}", naming the text `nameId`.
void RefuseNotEnough(int nameId);
// A daily counter's label: text 7009, then the charges left in yellow, then the day's size.
std::string CounterLabel(int left, int daily);

// Shows the transparent waiting overlay for its lifetime, so a press is covered on every way
// out, a failed step included.
class OverlayUntilDone {
  public:
    OverlayUntilDone() { Waiting::Show_trans(); }
    ~OverlayUntilDone() { Waiting::Hide(); }
    OverlayUntilDone(const OverlayUntilDone&) = delete;
    OverlayUntilDone& operator=(const OverlayUntilDone&) = delete;
};

// The payout guard both buttons of one recharge dialog share (they change the same balances):
// a press holds the dialog's payout name and covers itself with the waiting overlay for as long
// as it lives; a press while the dialog's payout runs holds nothing and touches no overlay.
class Press {
  public:
    explicit Press(std::string payout) : running_(Payout::Start(std::move(payout))) {
        if (running_) overlay_.emplace();
    }
    // This press holds the payout (false: it is to be ignored).
    explicit operator bool() const { return static_cast<bool>(running_); }

  private:
    Payout::Running running_;
    std::optional<OverlayUntilDone> overlay_;
};

// The payout of a charge, in the order a dialog gives: the cool-down `stamp` restarts first
// when one is given (so a press meanwhile finds it running), each of `takes` (resource key,
// amount) is taken in turn, then `add` adds what the charge pays. A step the backend refuses
// ends the payout and puts back what the earlier steps changed (each take given back, the
// stamp as it stood), so the player is left as before. Answers whether `add` was taken.
using Takes = std::vector<std::pair<std::string, int>>;
engine::Task<bool> Pay(std::string stamp, Takes takes, std::function<engine::Task<bool>()> add);

// Redraws the free-charge button "layout/product/ad/btn_ad" of `panel` once the stamp
// `stamp` has been tested against `cooltime` seconds: its "icon" is hidden; when the
// cool-down is over the countdown `Timer` is removed and the label "t" shows text 2004,
// otherwise the label is emptied and a `Timer` is added unless one is there (it writes the
// time left and calls the redraw again when the cool-down ends).
template <class Timer>
engine::Task<void> SetUI_btnAd(engine::Ref<engine::GameObject> panel, std::string stamp, int cooltime) {
    const bool over = co_await TimeManager_stamp::isFinish(stamp, cooltime);
    if (!panel) co_return;  // the scene was rebuilt while the stamp was read
    engine::GameObject* btn = engine::Get(*panel, "layout/product/ad/btn_ad");
    if (!btn) co_return;
    if (engine::GameObject* icon = engine::Get(*btn, "icon")) icon->SetActive(false);
    auto* timer = btn->GetComponent<Timer>();
    if (over) {
        if (timer) engine::Destroy(*timer);
        SetText(btn, "t", json::strUI(2004));
    } else {
        SetText(btn, "t", "");
        if (!timer) btn->AddComponent<Timer>();
    }
}

}  // namespace qm::ChargeDialog
