/*
 * Checks a currency balance for the gear dialogs and takes a price from it. Pay reads the balance
 * first and refuses a short one locally, so Resource::Decrease is asked only for prices that
 * looked affordable.
 */
#include "basecamp/Gear_payment.h"

#include <optional>

#include "core/Toast.h"
#include "core/Waiting.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "economy/Resource.h"
#include "sheets/json.h"

namespace qm::Gear_payment {

void Label_price(engine::GameObject& button, int labelText, const char* priceLabel, int price) {
    ui_path::SetText(&button, "t", json::strUI(labelText));
    ui_path::SetText(&button, priceLabel, tool::StrN(price));
}

// `key` is taken by value because the coroutine may suspend after the caller's string is gone.
// `button` is only referenced, so it has to outlive the wait.
engine::Task<void> Mark_short(engine::GameObject& button, std::string key, int price) {
    const std::optional<int> balance = co_await Resource::getValue(key);
    if (balance) ui_path::SetShown(&button, "dis", *balance < price);
}

void Refuse(int nameText) {
    Toast::Show(ui_path::Replace(json::strUI(265), "{name}", json::strUI(nameText)), "negative");
    Waiting::Hide();
}

engine::Task<bool> Pay(std::string key, int price, int nameText) {
    const std::optional<int> balance = co_await Resource::getValue(key);
    if (!balance || *balance < price) {
        Refuse(nameText);
        co_return false;
    }
    // The rise happens only when the backend took the currency.
    if (!(co_await Resource::Decrease(key, price)).all()) {
        // No refusal toast here: the balance had read as sufficient, so the failure is not a lack
        // of currency.
        Waiting::Hide();
        co_return false;
    }
    co_return true;
}

}  // namespace qm::Gear_payment
