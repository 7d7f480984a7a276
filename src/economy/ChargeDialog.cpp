/*
 * Common code of two recharge dialogs: it wires their buttons, fills labels, shows refusal toasts
 * and settles a charge. Pay runs as a coroutine that takes the costs one by one, calls the
 * dialog's own `add`, and undoes its steps in reverse when one is refused.
 */
#include "economy/ChargeDialog.h"

#include "economy/Resource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace qm::ChargeDialog {

void Wire(engine::GameObject& panel, const char* path, void (*action)()) {
    if (engine::GameObject* o = engine::Get(panel, path))
        if (auto* button = o->GetComponent<engine::ui::Button>()) button->onClick().AddListener(action);
}

// Call once per panel: each call adds listeners, so a second one would run every action twice per
// click.
void WireButtons(engine::GameObject& panel, void (*ad)(), void (*gem)(), void (*close)()) {
    Wire(panel, "layout/product/ad/btn_ad", ad);
    Wire(panel, "layout/product/gem/btn_gem", gem);
    Wire(panel, "btn_close", close);
    Wire(panel, "layout/btns/btn_close", close);
}

void SetText(engine::GameObject* panel, const std::string& path, const std::string& text) {
    engine::GameObject* o = panel ? engine::Get(*panel, path) : nullptr;
    if (auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr) tool::SetLabel(*t, text);
}

void Refuse(int textId) {
    Toast::Show(json::strUI(textId), "negative");
}

void RefuseNotEnough(int nameId) {
    std::string text = json::strUI(265);
    // The 6 is the length of "{name}"; a text without that mark is shown unchanged.
    if (auto at = text.find("{name}"); at != std::string::npos) text.replace(at, 6, json::strUI(nameId));
    Toast::Show(text, "negative");
}

std::string CounterLabel(int left, int daily) {
    return json::strUI(7009) + " : " + tool::Set_yellow(tool::StrN(left)) + "/" + tool::StrN(daily);
}

engine::Task<bool> Pay(std::string stamp, Takes takes, std::function<engine::Task<bool>()> add) {
    // The stamp as it stood, to put back after a refusal.
    std::optional<std::string> before = TimeManager_stamp::Keep(stamp);
    if (!stamp.empty()) co_await TimeManager_stamp::Check(stamp, 0);
    size_t taken = 0;
    bool paid = true;
    // `taken` also counts a refused take, since the increment runs before `paid` is tested. With a
    // counter and 300 gems, refused gems leave it at 2; the decrement below makes it 1, so only
    // the counter goes back.
    for (; taken < takes.size() && paid; ++taken) {
        engine::Task<Resource::Change> take = Resource::Decrease(takes[taken].first, takes[taken].second);
        paid = (co_await std::move(take)).all();
    }
    if (paid) {
        engine::Task<bool> adding = add();
        paid = co_await std::move(adding);
    } else {
        --taken;  // the refused one took nothing
    }
    if (paid) co_return true;
    while (taken > 0) {
        const auto& [key, amount] = takes[--taken];
        engine::Task<Resource::Change> back = Resource::Increase(key, amount);
        // A failed return is only reported, so the remaining takes and the stamp are still put
        // back.
        if (!(co_await std::move(back)).all())
            tool::show_error("CHARGE : " + std::to_string(amount) + " " + key + " COULD NOT BE GIVEN BACK");
    }
    if (!stamp.empty()) {
        engine::Task<void> restore = TimeManager_stamp::Restore(stamp, std::move(before));
        co_await std::move(restore);
    }
    co_return false;
}

}  // namespace qm::ChargeDialog
