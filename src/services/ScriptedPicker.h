#pragma once

#include <deque>
#include <vector>

#include "services/AccountPicker.h"

// The account picker of headless runs and tests: each Pick takes the next scripted outcome
// (complete with a test account's e-mail, cancel, fault) and answers inside the call. With
// nothing scripted it logs an error and answers Cancel, so a forgotten outcome fails the
// end-to-end test that caused it instead of hanging it.
namespace services {

class ScriptedPicker : public AccountPicker {
  public:
    // Adds an outcome for a later Pick, first in first out.
    void Push(PickOutcome outcome) { outcomes_.push_back(std::move(outcome)); }
    size_t pending() const { return outcomes_.size(); }
    // Every request asked so far, oldest first.
    const std::vector<PickRequest>& requests() const { return requests_; }

    void Pick(const PickRequest& request, std::function<void(const PickOutcome&)> done) override;

  private:
    std::deque<PickOutcome> outcomes_;
    std::vector<PickRequest> requests_;
};

}  // namespace services
