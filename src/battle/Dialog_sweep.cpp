/*
 * Button presses start detached coroutines that read the balances, change the shared
 * selected_count and redraw. The balance reads suspend, so selected_count may change while one is
 * pending; the count and draw steps therefore look at it again after their reads, while
 * Process_sweep copies it once and works from the copy. A run goes from the ticket and stone
 * checks through payment and reward grant to closing the window or lowering the count for the next
 * run. Widgets are reached through tr(), which binds the panel when needed, and a missing widget
 * is skipped.
 */
#include "battle/Dialog_sweep.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/Payout.h"
#include "core/Toast.h"
#include "core/Waiting.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/Resource.h"
#include "economy/Rewards.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/Lobby_map.h"
#include "sheets/json.h"

namespace qm::Dialog_sweep {
namespace {

constexpr int kTextSweep = 227;
constexpr int kTextDesc = 394;
constexpr int kTextNotEnough = 265;
constexpr int kTextTickets = 242;
constexpr int kTextStones = 225;
constexpr int kTextClose = 91;
// A count button that cannot change the count now shows its icon at this alpha.
constexpr float kDimmedAlpha = 0.3f;

engine::Ref<engine::GameObject> panel;
const engine::StartValues startValues{panel};

void Bind(engine::GameObject& from, const char* path, std::function<void()> action) {
    if (engine::GameObject* o = engine::Get(from, path))
        if (auto* button = o->GetComponent<engine::ui::Button>())
            button->onClick().AddListener(std::move(action));
}

// Runs on the first use, and again once a scene rebuild has replaced the panel.
void SetUp() {
    // A live panel already has its listeners; adding them again would make one press of btn_up
    // count twice.
    if (panel) return;
    engine::GameObject* ui = v::trUI();
    engine::GameObject* p = ui ? engine::Get(*ui, "window/dialog_sweep") : nullptr;
    // The panel reference stays empty here, so the next tr() call searches again.
    if (!p) return;
    panel = p;
    Bind(*p, "btn_close", Press_close);
    Bind(*p, "layout/btns/btn_close", Press_close);
    Bind(*p, "layout/count/btn_down", [] { Press_count("down"); });
    Bind(*p, "layout/count/btn_min", [] { Press_count("min"); });
    Bind(*p, "layout/count/btn_up", [] { Press_count("up"); });
    Bind(*p, "layout/count/btn_max", [] { Press_count("max"); });
    Bind(*p, "layout/btns/btn_sweep", Press_sweep);
    if (engine::GameObject* label = engine::Find(*p, "layout/btns/btn_close/t"))
        if (auto* t = label->GetComponent<engine::ui::Text>()) tool::SetLabel(*t, json::strUI(kTextClose));
}

void SetText(const char* path, const std::string& text) {
    engine::GameObject* p = tr();
    engine::GameObject* o = p ? engine::Get(*p, path) : nullptr;
    if (auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr) tool::SetLabel(*t, text);
}

// Dims or lights the icon of a count button.
void SetAvailable(const char* button, bool available) {
    engine::GameObject* p = tr();
    engine::GameObject* b = p ? engine::Get(*p, button) : nullptr;
    engine::GameObject* icon = b ? engine::Get(*b, "icon") : nullptr;
    if (auto* image = icon ? icon->GetComponent<engine::ui::Image>() : nullptr)
        image->SetColor({1, 1, 1, available ? 1.0f : kDimmedAlpha});
}

// The sweeps a balance of death stones pays for; 0 when the price is 0.
int Payable(int stones) {
    const int price = Lobby_map::price_sweep();
    // Whole sweeps only: 35 stones at a price of 10 pay for 3. The test also keeps a price of 0
    // out of the division.
    return price > 0 ? stones / price : 0;
}

// The largest count "max" may choose.
int MaxCount(int stones, int tickets) {
    // The scarcest of the three decides: 50 stones at a price of 10, 3 tickets and the cap of 10
    // give 3. Without stones or tickets the result is 0, below the 1 that "min" sets.
    return std::min({Payable(stones), tickets, kCountMax});
}

void Refuse(int nameId) {
    std::string text = json::strUI(kTextNotEnough);
    const std::string name = json::strUI(nameId);
    // The search resumes behind the inserted name, so a name that itself held the marker could not
    // make the loop endless. The 6 below is the length of "{name}".
    for (size_t at = text.find("{name}"); at != std::string::npos; at = text.find("{name}", at + name.size()))
        text.replace(at, 6, name);
    Toast::Show(text, "negative");
}

}  // namespace

engine::GameObject* tr() {
    SetUp();
    return panel.Get();
}

void Show() {
    if (engine::GameObject* p = tr()) tool::ShowLayout(*p);
    Calculate_sweepCount().Detach();
}

void Press_close() {
    Hide();
}

void Hide() {
    if (engine::GameObject* p = tr()) tool::HideLayout(*p);
}

void Press_count(std::string type) {
    Process_count(std::move(type)).Detach();
    SetUI().Detach();
}

void Press_sweep() {
    Process_sweep().Detach();
}

engine::Task<void> Calculate_sweepCount() {
    auto readStones = Resource::getValue("stone_death");
    const std::optional<int> stones = co_await std::move(readStones);
    // A failed read leaves both the count and the drawn texts as they were.
    if (!stones) co_return;
    // With 8 chosen and 35 stones at a price of 10 the count drops to 3; with too few stones for
    // one sweep it drops to 0. Tickets play no part here.
    selected_count = std::min(selected_count, Payable(*stones));
    auto draw = SetUI();
    co_await std::move(draw);
}

// The type is taken by value so that the coroutine owns it after Press_count has returned.
engine::Task<void> Process_count(std::string type) {
    auto readStones = Resource::getValue("stone_death");
    const std::optional<int> stones = co_await std::move(readStones);
    auto readTickets = Resource::getValue("sweep");
    const std::optional<int> tickets = co_await std::move(readTickets);
    // Both balances are required, even for "down" and "min", which do not use them.
    if (!stones || !tickets) co_return;
    if (type == "down") {
        // Stepping down ends at 1; a count of 0 left by the clamp stays 0.
        if (selected_count > 1) --selected_count;
    } else if (type == "min") {
        selected_count = 1;
    } else if (type == "up") {
        // Only the cap and the tickets limit this step. A count the stones cannot pay for is
        // refused later by Process_sweep.
        if (selected_count < kCountMax && selected_count < *tickets) ++selected_count;
    } else if (type == "max") {
        selected_count = MaxCount(*stones, *tickets);
    }
    auto draw = SetUI();
    co_await std::move(draw);
}

engine::Task<void> SetUI() {
    // These texts need no balance, so they are set before the first suspension.
    SetText("layout/top/t_title", json::strUI(kTextSweep));
    SetText("layout/count/t", std::to_string(selected_count));
    SetText("layout/btns/btn_sweep/t_amount", std::to_string(selected_count * Lobby_map::price_sweep()));
    SetText("layout/btns/btn_sweep/t", json::strUI(kTextSweep));
    SetText("layout/desc/t", json::strUI(kTextDesc));
    auto readStones = Resource::getValue("stone_death");
    const std::optional<int> stones = co_await std::move(readStones);
    auto readTickets = Resource::getValue("sweep");
    const std::optional<int> tickets = co_await std::move(readTickets);
    // Drawn from the state after the reads: another step may have changed the count meanwhile.
    SetText("layout/count/t", std::to_string(selected_count));
    SetText("layout/btns/btn_sweep/t_amount", std::to_string(selected_count * Lobby_map::price_sweep()));
    // An unread balance keeps the text drawn before.
    if (stones)
        SetText("layout/top/resource/stone_death/t",
                tool::Set_yellow(std::to_string(*stones)) + "/" + std::to_string(Lobby_map::stone_death_max));
    SetAvailable("layout/count/btn_down", selected_count > 1);
    SetAvailable("layout/count/btn_min", selected_count > 1);
    if (stones && tickets) {
        // This is the same test that "up" makes in Process_count; the two must change together or
        // a lit button would do nothing.
        SetAvailable("layout/count/btn_up", selected_count < kCountMax && selected_count < *tickets);
        // Lit whenever a press would change the count, in either direction: with 5 chosen and a
        // maximum of 3 it is lit, and pressing it lowers the count to 3.
        SetAvailable("layout/count/btn_max", selected_count != MaxCount(*stones, *tickets));
    }
}

engine::Task<void> Process_sweep() {
    // One sweep at a time: a press while one pays is ignored.
    Payout::Running running = Payout::Start("sweep");
    if (!running) co_return;
    // Count, price and map type are fixed before the first await. Charge, refund and rewards then
    // agree even if the selection changes meanwhile: 3 sweeps at 10 charge 30 and would refund 30.
    const int c = selected_count;
    const int p = Lobby_map::price_sweep();
    const std::string t = Lobby_map::selected_map_type;
    tool::tshow("-------------------------------------------- PRESS SWEEP");
    // From here on each way out has to hide the overlay again.
    Waiting::Show_trans();
    auto readTickets = Resource::getValue("sweep");
    const std::optional<int> tickets = co_await std::move(readTickets);
    if (!tickets) {
        Waiting::Hide();
        co_return;
    }
    // Tickets are checked first, so a player short of both sees only the ticket toast.
    if (*tickets < c) {
        Refuse(kTextTickets);
        Waiting::Hide();
        co_return;
    }
    auto readStones = Resource::getValue("stone_death");
    const std::optional<int> stones = co_await std::move(readStones);
    if (!stones) {
        Waiting::Hide();
        co_return;
    }
    if (*stones < c * p) {
        Refuse(kTextStones);
        Waiting::Hide();
        co_return;
    }
    // Nothing is granted unless both payments were taken; a zero sweep pays nothing.
    if (c > 0) {
        // Stones are taken before tickets. A failure here has nothing to undo, while a failure at
        // the tickets has to return the stones.
        auto payStones = Resource::Decrease("stone_death", c * p);
        const bool stonesTaken = (co_await std::move(payStones)).all();
        if (!stonesTaken) {
            tool::show_error("SWEEP : THE DEATH STONES WERE NOT TAKEN; NOTHING IS GRANTED");
            Waiting::Hide();
            co_return;
        }
        auto payTickets = Resource::Decrease("sweep", c);
        const bool ticketsTaken = (co_await std::move(payTickets)).all();
        if (!ticketsTaken) {
            tool::show_error(
                "SWEEP : THE TICKETS WERE NOT TAKEN; THE DEATH STONES GO BACK, NOTHING IS GRANTED");
            auto refund = Resource::Increase("stone_death", c * p);
            const bool refunded = (co_await std::move(refund)).all();
            if (!refunded) tool::show_error("SWEEP : THE DEATH STONES COULD NOT BE GIVEN BACK");
            Waiting::Hide();
            co_return;
        }
    }
    // Two entries per sweep: 3 sweeps make a list of 6. A zero sweep passes an empty list on.
    std::vector<Dict> list;
    for (int i = 0; i < c; ++i) {
        list.push_back(Rewards::GetReward_box("clear_" + t));
        list.push_back(Rewards::GetReward_gem("sweep"));
    }
    Lobby_map::SetUI_btns();
    auto grant = Rewards::Get(std::move(list));
    // Only a grant of which nothing succeeded counts as failed; a partial grant keeps the payment.
    // The payments above are stricter and need all().
    const bool granted = !(co_await std::move(grant)).none();
    if (!granted && c > 0) {
        // Nothing of the sweep arrived: what paid for it goes back.
        tool::show_error("SWEEP : THE REWARDS WERE NOT GRANTED; THE TICKETS AND DEATH STONES GO BACK");
        auto backTickets = Resource::Increase("sweep", c);
        const bool ticketsBack = (co_await std::move(backTickets)).all();
        auto backStones = Resource::Increase("stone_death", c * p);
        // The stones are awaited before ticketsBack is tested, so a failed ticket refund does not
        // skip the stone refund.
        if (!(co_await std::move(backStones)).all() || !ticketsBack)
            tool::show_error("SWEEP : THE PAYMENT COULD NOT BE GIVEN BACK");
    }
    // The tickets are read afresh rather than computed from the earlier balance. If this read
    // fails, the window stays open and the count is clamped as usual.
    auto readLeft = Resource::getValue("sweep");
    const std::optional<int> left = co_await std::move(readLeft);
    if (left && *left <= 0) {
        Hide();
    } else {
        auto clamp = Calculate_sweepCount();
        co_await std::move(clamp);
    }
    // The overlay stays up until the closing redraw is done.
    Waiting::Hide();
}

}  // namespace qm::Dialog_sweep
