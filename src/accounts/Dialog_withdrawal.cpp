/*
 * Runs the account-deletion window from drawing a code to the last step of the deletion. Show
 * draws target_keys and relabels the keyboard, the key handlers grow and shrink input_keys, and
 * Check_code compares the two before Press_withdrawal starts Process_withdrawal. That coroutine
 * renames the account first, then picks the provider step by login type; Process_withdrawal_zavod
 * and Process_withdrawal_fail are the two endings. nickname_origin, nickname_new and isRenamed
 * carry the rename from step to step, so they can serve one deletion at a time. Code that touches
 * the panel gets it through Panel, which binds it on demand.
 */
#include "accounts/Dialog_withdrawal.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "accounts/firebase_apple_signin_withdrawal.h"
#include "accounts/firebase_google_signin.h"
#include "accounts/zavod_account.h"
#include "accounts/zavod_nickname.h"
#include "backend/zavod.h"
#include "core/Dialog_notice.h"
#include "core/Toast.h"
#include "core/Waiting.h"
#include "core/keys.h"
#include "core/states.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "playerdata/userData.h"
#include "sheets/json.h"

namespace qm::Dialog_withdrawal {
namespace {

constexpr size_t kCodeLength = 6;
constexpr size_t kKeyCount = 15;
// Code and decoys together fill the keyboard exactly: 15 - 6 = 9 decoys. Make_targetKeys draws all
// fifteen without repeats from 36 characters, so kKeyCount cannot exceed that number.
constexpr size_t kDecoyCount = kKeyCount - kCodeLength;
constexpr double kCheckPauseSeconds = 0.5;

// Handles to the bound panel. The map goes by the key object's name, not by the character it
// shows: the object "3" may be labelled "K" after a draw.
struct Bound {
    engine::Ref<engine::GameObject> tr, trKeyboard;
    // Key object name -> the key's label.
    std::map<std::string, engine::Ref<engine::ui::Text>> t_keyboard_keys;
};

// Whether the current deletion has renamed the account (so a failure has a name to restore).
bool isRenamed = false;
const engine::StartValues startValues{isRenamed};

// Null when `under` is null, the path leads nowhere or the object has no text, so SetText may be
// called with an unbound panel and then does nothing.
engine::ui::Text* TextAt(engine::GameObject* under, const std::string& path) {
    engine::GameObject* o = under ? engine::Get(*under, path) : nullptr;
    return o ? o->GetComponent<engine::ui::Text>() : nullptr;
}

void Wire(engine::GameObject& button, std::function<void()> handler) {
    if (auto* b = button.GetComponent<engine::ui::Button>()) b->onClick().AddListener(std::move(handler));
}

void WireAt(engine::GameObject* under, const char* path, std::function<void()> handler) {
    if (engine::GameObject* o = under ? engine::Get(*under, path) : nullptr) Wire(*o, std::move(handler));
}

// Binds the panel, wires its buttons and keys, and hides it; again after a scene reload
// has replaced it.
Bound& Panel() {
    static Bound b;
    static const engine::StartValues localStartValues{b};
    if (b.tr) return b;
    // Filled ahead of the panel lookup, so Make_targetKeys finds its 36 characters even when there
    // is no layout. The test for empty keeps a later binding from adding them twice.
    if (keyboard_keys_total.empty()) {
        for (const char* k :
             {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "A", "B", "C", "D", "E", "F", "G", "H",
              "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"})
            keyboard_keys_total.emplace_back(k);
    }
    engine::GameObject* ui = engine::Runtime::Current() ? v::trUI_new() : nullptr;
    engine::GameObject* panel = ui ? engine::Get(*ui, "dialog/dialog_withdrawal") : nullptr;
    if (!panel) return b;
    b.tr = panel;
    panel->SetActive(false);
    b.trKeyboard = engine::Get(*panel, "keyboard");
    b.t_keyboard_keys.clear();
    if (b.trKeyboard) {
        for (engine::GameObject* key : b.trKeyboard->Children()) {
            const std::string name = key->name();
            if (name == "del") {
                Wire(*key, Press_key_del);
            } else if (name == "submit") {
                Wire(*key, Press_key_submit);
            } else if (name != "blank") {
                // The handler keeps a copy of the name, and Press_key looks the label up at the
                // time of the press, so a new draw changes what a key types without wiring it
                // again.
                Wire(*key, [name] { Press_key(name); });
                b.t_keyboard_keys[name] = engine::Ref<engine::ui::Text>(TextAt(key, "t"));
            }
        }
        b.trKeyboard->SetActive(false);
    }
    WireAt(panel, "layout/inputField/btn_pass", Press_keyboard);
    WireAt(panel, "layout/btns/btn_close", Press_close);
    WireAt(panel, "btn_close", Press_close);
    WireAt(panel, "layout/btns/btn_withdrawal", Press_withdrawal);
    return b;
}

void SetKeyboardActive(bool active) {
    if (Bound& b = Panel(); b.trKeyboard) b.trKeyboard->SetActive(active);
}

void SetText(engine::GameObject* under, const std::string& path, std::string text) {
    if (auto* t = TextAt(under, path)) tool::SetLabel(*t, std::move(text));
}

// The characters in an order drawn by one uniform number in [0, 1] each, sorted stably.
std::vector<std::string> Shuffled(const std::vector<std::string>& characters) {
    std::vector<std::pair<float, std::string>> drawn;
    drawn.reserve(characters.size());
    for (const auto& c : characters) drawn.emplace_back(engine::Random::Game().Range(0.0f, 1.0f), c);
    // Only the drawn number is compared, and equal numbers keep their incoming order: A, B, C with
    // 0.7, 0.2, 0.2 come out as B, C, A.
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    out.reserve(drawn.size());
    for (auto& d : drawn) out.push_back(std::move(d.second));
    return out;
}

// The code test of the submit key and the withdrawal button: true on a match; a toast
// (and a debug line "1" short or "2" wrong) otherwise.
bool Check_code() {
    if (input_keys.size() < kCodeLength) {
        tool::tshow("1");
        Toast::Show(json::strUI(8006), "negative");
        return false;
    }
    // Compared element by element, so the right characters in another order fail. Press_key stops
    // at six, so input_keys is never longer than the code here.
    if (input_keys != target_keys) {
        tool::tshow("2");
        Toast::Show(json::strUI(8007), "negative");
        return false;
    }
    return true;
}

// The integer a whole text spells, or nothing.
std::optional<long long> WholeInteger(const std::string& text) {
    long long n = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, n);
    // from_chars stops at the first character that does not fit, so the end test is what refuses
    // "12a"; a number too large for long long is refused through ec. "07" gives 7.
    if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
    return n;
}

// The free-name search: nickname_new ends as the first candidate the backend reports free;
// false when kMaxTakenCandidates were taken (or their checks failed).
engine::Task<bool> Find_free_nickname() {
    for (int taken = 0;; ++taken) {
        engine::Task<bool> check = zavod_nickname::IsDuplicateNickname(nickname_new);
        if (!co_await std::move(check)) co_return true;
        // The twentieth refusal ends the search without another pause, so there are at most 20
        // checks and 19 pauses, 9.5 seconds of pausing in all. nickname_new then still holds the
        // last refused candidate.
        if (taken + 1 >= kMaxTakenCandidates) co_return false;
        nickname_new = Next_candidate(nickname_new);
        co_await engine::wait_real(kCheckPauseSeconds);
    }
}

}  // namespace

engine::GameObject* tr() {
    return Panel().tr.Get();
}

void Show() {
    Bound& b = Panel();
    tool::tshow("SHOW DIALOG WITHDRAWAL");
    if (!b.tr) return;
    input_keys.clear();
    // The draw has to come before the loop below, which reads six entries of target_keys. With
    // input_keys cleared first, SetUI_inputField shows six underscores.
    Make_targetKeys();
    for (size_t i = 0; i < kCodeLength; ++i)
        SetText(b.tr.Get(), "layout/pass/" + std::to_string(i), target_keys[i]);
    SetUI_inputField();
    SetText(b.tr.Get(), "layout/desc_account/t", json::strUI(8005) + "\n" + json::strUI(8008));
    SetText(b.tr.Get(), "layout/btns/btn_close/t", json::strUI(91));
    SetText(b.tr.Get(), "layout/btns/btn_withdrawal/t", json::strUI(5036));
    SetKeyboardActive(true);
    tool::ShowLayout(*b.tr);
}

void Hide() {
    if (Bound& b = Panel(); b.tr) tool::HideLayout(*b.tr);
}

void Press_close() {
    Hide();
}

void Press_keyboard() {
    SetKeyboardActive(true);
}

void Press_key(const std::string& key) {
    if (input_keys.size() >= kCodeLength) return;
    Bound& b = Panel();
    auto it = b.t_keyboard_keys.find(key);
    if (it == b.t_keyboard_keys.end() || !it->second) return;
    // The typed character is read from the label that Make_targetKeys set. Check_code compares
    // this text with target_keys, so a key's label must hold the bare character and nothing else.
    input_keys.push_back(it->second->text());
    SetUI_inputField();
}

void Press_key_del() {
    if (!input_keys.empty()) input_keys.pop_back();
    SetUI_inputField();
}

void Press_key_submit() {
    tool::tshow("PRESS SUBMIT");
    if (Check_code()) SetKeyboardActive(false);
}

void Press_withdrawal() {
    tool::tshow("PRESS_WITHDRAWAL 111");
    // Tested again even after a submit, because this button works without the submit key and
    // input_keys may have changed since.
    if (!Check_code()) return;
    SetKeyboardActive(false);
    Process_withdrawal().Detach();
}

void SetUI_inputField() {
    Bound& b = Panel();
    for (size_t i = 0; i < kCodeLength; ++i)
        SetText(b.tr.Get(), "layout/inputField/btn_pass/" + std::to_string(i),
                i < input_keys.size() ? input_keys[i] : "_");
}

void Make_targetKeys() {
    Bound& b = Panel();
    target_keys.clear();
    std::vector<std::string> order = Shuffled(keyboard_keys_total);
    // `order` holds all 36 characters shuffled, so the first six are distinct and the thirty
    // behind them cannot repeat one.
    target_keys.assign(order.begin(), order.begin() + kCodeLength);
    // The decoys: the thirty characters left, in their order, drawn the same way.
    std::vector<std::string> decoys =
        Shuffled(std::vector<std::string>(order.begin() + kCodeLength, order.end()));
    decoys.resize(kDecoyCount);
    std::vector<std::string> keys = target_keys;
    keys.insert(keys.end(), decoys.begin(), decoys.end());
    // A third draw mixes code and decoys; without it the key objects "0" to "5" would show the
    // code in order.
    keys = Shuffled(keys);
    for (size_t i = 0; i < kKeyCount; ++i) {
        // Labels go to the key objects named "0" to "14". A name the layout lacks is skipped, and
        // the character drawn for it then has no key.
        auto it = b.t_keyboard_keys.find(std::to_string(i));
        if (it != b.t_keyboard_keys.end() && it->second) tool::SetLabel(*it->second, keys[i]);
    }
}

std::string Next_candidate(const std::string& nickname) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = nickname.find('_', from)) != std::string::npos; from = at + 1)
        parts.push_back(nickname.substr(from, at - from));
    parts.push_back(nickname.substr(from));
    // "Max_legacy" has two parts and becomes "Max_legacy_0", which on the next call becomes
    // "Max_legacy_1". When the nickname itself has an underscore, "a_b_legacy" has three parts;
    // its last is no number and counts as 0, so the result is "a_b_1".
    if (parts.size() < 3) return nickname + "_0";
    const long long n = WholeInteger(parts.back()).value_or(0);
    std::string next;
    for (size_t i = 0; i + 1 < parts.size(); ++i) next += parts[i] + "_";
    return next + std::to_string(n + 1);
}

engine::Task<void> Process_withdrawal() {
    Waiting::Show();
    tool::tshow("PROCESS WITHDRAWAL");
    // Cleared before the search, so a failure there cannot restore a name left from an earlier
    // deletion.
    isRenamed = false;
    // Saved ahead of the rename, since the failure path needs the name the account had before it.
    nickname_origin = zavod::nickname();
    nickname_new = nickname_origin + "_legacy";
    engine::Task<bool> search = Find_free_nickname();
    if (!co_await std::move(search)) {
        tool::tshow("NICKNAME LEGACY : NO FREE NAME");
        co_await Process_withdrawal_fail();
        co_return;
    }
    tool::tshow("NICKNAME LEGACY : " + nickname_new);
    engine::Task<void> rename = zavod_nickname::ChangeNickname(nickname_new);
    co_await std::move(rename);
    isRenamed = true;

    const std::string type = zavod::loginType_current;
    if (type == zavod::kLoginGuest) {
        Process_withdrawal_zavod().Detach();
    } else if (type == zavod::kLoginApple) {
        tool::tshow("WITHDRAWAL 3 : " + type);
        engine::GameObject* host = v::trSystem();
        if (!host) {
            Process_withdrawal_fail().Detach();
            co_return;
        }
        // A component already on the host is used again, so repeated deletions do not pile them
        // up.
        auto* apple = host->GetComponent<firebase_apple_signin_withdrawal>();
        if (!apple) apple = &host->AddComponent<firebase_apple_signin_withdrawal>();
        // The branch does nothing more after this wait, so the backend step or the failure path
        // has to be started from within ResignIn.
        co_await apple->ResignIn();
    } else if (type == zavod::kLoginGoogle) {
        auto it = userData::info_account.find(std::string(keys::ID_TOKEN_GOOGLE));
        // Without a stored token the step still runs, with an empty string, and its result alone
        // decides which ending follows.
        const std::string idToken = it == userData::info_account.end() ? std::string() : it->second;
        engine::Task<bool> google = firebase_google_signin::Withdrawal(idToken);
        if (co_await std::move(google))
            Process_withdrawal_zavod().Detach();
        else
            Process_withdrawal_fail().Detach();
    } else {
        // No session to delete: nothing was withdrawn.
        tool::tshow("WITHDRAWAL : NOT SIGNED IN");
        // The rename is already done here, so this path also tries to put the old nickname back.
        Process_withdrawal_fail().Detach();
    }
}

engine::Task<void> Process_withdrawal_zavod() {
    engine::Task<bool> withdrawal = zavod_account::Withdrawal(zavod::loginType_current);
    const bool isSuccess_withdrawalZavod = co_await std::move(withdrawal);
    tool::tshow(std::string("WITHDRAWAL 9 : isSuccess_withdrawalZavod : ") +
                (isSuccess_withdrawalZavod ? "True" : "False"));
    if (!isSuccess_withdrawalZavod) {
        // The failure path lowers the overlay itself, so this branch leaves before the
        // Waiting::Hide below.
        co_await Process_withdrawal_fail();
        co_return;
    }
    Waiting::Hide();
    // Everything of the account on this device goes: the key-value store, the protected store
    // with the sign-in tokens, the group files; and nothing writes any of it back before the
    // game closes (the quit, pause and focus hooks, saves, the upload pass).
    userData::Forget_account();
    Dialog_notice::Show_back_single(json::strUI(5036), json::strUI(8010), [] { states::Quit(); });
    Hide();
}

engine::Task<void> Process_withdrawal_fail() {
    tool::tshow("WITHDRAWAL 10 : Process withdrawal fail");
    if (isRenamed) {
        engine::Task<bool> check = zavod_nickname::IsDuplicateNickname(nickname_origin);
        // Someone may have taken the old name while the deletion ran; in that case the account
        // keeps nickname_new.
        if (!co_await std::move(check)) {
            engine::Task<void> restore = zavod_nickname::ChangeNickname(nickname_origin);
            co_await std::move(restore);
        }
        // Cleared whether or not the name came back, so another call of this path does not try the
        // restore again.
        isRenamed = false;
    }
    Dialog_notice::Show("WITHDRAWAL ERROR", "SERVICE ID : " + zavod::openId(), "left", true);
    Waiting::Hide();
}

}  // namespace qm::Dialog_withdrawal
