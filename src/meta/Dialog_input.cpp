/*
 * Runs the coupon entry dialog from opening to payout. Show_coupon stores the callback and calls
 * Show, which resets the state, prepares the text box and writes the texts. Press_submit passes
 * the visible text to Commit, which checks it, waits for the backend and either calls the callback
 * and hides the dialog or shows a toast. The isCommiting flag ties these together: while it is
 * set, Commit and Press_close return at once.
 */
#include "meta/Dialog_input.h"

#include <optional>
#include <utility>

#include "accounts/Inputbox.h"
#include "accounts/zavod_coupon.h"
#include "core/Dialog_notice.h"
#include "core/Toast.h"
#include "core/Waiting.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Text.h"
#include "meta/Setting_parts.h"
#include "sheets/json.h"

namespace qm::Dialog_input {
namespace {

constexpr const char* kCoupon = "coupon_code";
// Both ends are allowed: lengths 5 and 10 are sent, 4 and 11 are refused.
constexpr size_t kCouponMin = 5, kCouponMax = 10;

engine::Ref<engine::GameObject> window;
engine::Ref<engine::GameObject> inputbox;
engine::Ref<engine::GameObject> waiting;
const engine::StartValues startValues{window, inputbox, waiting};

void SetUp() {
    // The buttons are bound only past this point, once for each window found. A lookup that failed
    // is tried again on the next call.
    if (window) return;
    engine::GameObject* root = v::trUI_new();
    engine::GameObject* w = root ? engine::Get(*root, "window/dialog_input") : nullptr;
    if (!w) return;
    window = w;
    inputbox = engine::Get(*w, "layout/inputbox");
    waiting = engine::Get(*w, "layout/waiting");
    Setting_parts::Bind(w, "layout/btns/btn_close", Press_close);
    Setting_parts::Bind(w, "btn_close", Press_close);
    Setting_parts::Bind(w, "layout/btns/btn_submit", Press_submit);
    if (waiting) waiting->SetActive(false);
}

void SetWaiting(bool on) {
    if (waiting) waiting->SetActive(on);
}

void Refuse(int textId) {
    Toast::Show(json::strUI(textId), "negative");
}

}  // namespace

engine::GameObject* tr() {
    SetUp();
    return window.Get();
}

void Show_coupon(std::function<void(std::vector<Dict>)> callback) {
    callback_coupon = std::move(callback);
    Show(kCoupon);
}

void Show(const std::string& mode) {
    engine::GameObject* w = tr();
    if (!w) return;
    type = mode;
    tool::ShowLayout(*w);
    // Opened from another window, it must draw above it.
    w->SetAsLastSibling();
    // Each opening starts with submit and close enabled.
    isCommiting = false;
    isShow = true;
    // The shared text box limits and empties the field; the coupon keeps its own hint (SetUI).
    if (engine::GameObject* box = inputbox.Get()) {
        // The component is added on the first opening and reused afterwards, but Init runs every
        // time, with the current mode.
        auto* shared = box->GetComponent<Inputbox>();
        if (!shared) shared = &box->AddComponent<Inputbox>();
        shared->Init(type);
    }
    SetUI();
}

void SetUI() {
    engine::GameObject* w = tr();
    if (!w || type != kCoupon) return;
    Setting_parts::SetText(w, "layout/top/t_title", json::strUI(42), true);
    Setting_parts::SetText(w, "layout/t_desc", json::strUI(50), true);
    Setting_parts::SetText(inputbox.Get(), "t", "");
    Setting_parts::SetText(inputbox.Get(), "Placeholder", json::strUI(67), true);
}

void Press_submit() {
    engine::ui::Text* visible = Setting_parts::TextAt(inputbox.Get(), "t");
    Commit(visible ? visible->text() : std::string()).Detach();
}

engine::Task<void> Commit(std::string code) {
    if (isCommiting) co_return;
    // An empty field gets its own message, so it is tested before the length check, which would
    // also refuse it.
    if (code.empty()) {
        Refuse(6019);
        co_return;
    }
    const size_t length = Dialog_notice::Utf16Length(code);
    if (type == kCoupon && (length < kCouponMin || length > kCouponMax)) {
        Refuse(79);
        co_return;
    }
    // Set before the first wait, so a second press during the redemption leaves at the top of this
    // function and sends no second request.
    isCommiting = true;
    SetWaiting(true);
    engine::Task<std::optional<std::vector<reward_record>>> redeem = zavod_coupon::Consume(code);
    std::optional<std::vector<reward_record>> rewards = co_await std::move(redeem);
    // No value and an empty reward list are treated alike: both end in the refusal toast.
    if (rewards && !rewards->empty()) {
        // The callback may open other windows; take it before Hide drops it.
        auto callback = callback_coupon;
        if (callback) callback(std::move(*rewards));
        Hide();
    } else {
        Refuse(79);
    }
    // After a success Hide has already cleared both; a refusal needs it done here, or the dialog
    // would stay locked with its waiting mark on.
    SetWaiting(false);
    isCommiting = false;
}

void Press_close() {
    // Hide drops the callback, which a running Commit reads only after the backend has answered,
    // so closing now would lose the rewards' receiver.
    if (isCommiting) return;
    Hide();
}

void Hide() {
    // Only the panel move depends on the window; the state below is reset in either case.
    if (engine::GameObject* w = tr()) tool::HideLayout(*w);
    callback_coupon = nullptr;
    isShow = false;
    SetWaiting(false);
    isCommiting = false;
    Waiting::Hide();
}

}  // namespace qm::Dialog_input
