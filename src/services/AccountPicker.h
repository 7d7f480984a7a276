#pragma once

#include <functional>
#include <string>
#include <vector>

// The interactive part of a provider sign-in: the player picks one of the device's local
// test accounts (the stand-in for a Google account chooser or an Apple ID page) or backs out.
//
// The identity stand-in asks its picker whenever a provider needs the player: Google Sign-In
// (purpose "sign_in") and the hosted Apple pages (purpose "sign_in" or "delete"). Headless
// runs and tests use ScriptedPicker; the desktop UI implements this interface with a small
// picker panel of its own and installs it with LocalIdentity::SetInteractivePicker. An
// implementation shows the accounts of the request (e-mail and display name; never a token
// or id) and calls `done` exactly once, on the main thread, when the player chose: Complete
// with the picked e-mail, Cancel when the player backed out, Fault when the picker failed.
// It may call `done` inside Pick or at any later frame.
namespace services {

struct PickAccount {
    std::string email;
    std::string displayName;
};

struct PickRequest {
    std::string provider;  // "google" or "apple"
    std::string purpose;   // "sign_in" or "delete"
    std::vector<PickAccount> accounts;
};

struct PickOutcome {
    enum class Kind { Complete, Cancel, Fault };
    Kind kind = Kind::Cancel;
    std::string email;  // Complete: the picked account
    std::string error;  // Fault: what went wrong

    static PickOutcome Complete(std::string email) { return {Kind::Complete, std::move(email), {}}; }
    static PickOutcome Cancel() { return {Kind::Cancel, {}, {}}; }
    static PickOutcome Fault(std::string error) { return {Kind::Fault, {}, std::move(error)}; }
};

class AccountPicker {
  public:
    virtual ~AccountPicker() = default;
    virtual void Pick(const PickRequest& request, std::function<void(const PickOutcome&)> done) = 0;
};

}  // namespace services
