#pragma once

#include <optional>
#include <string>

#include "services/Delivery.h"
#include "services/FirebaseApp.h"

// The stand-in application object of the identity service: its dependency check answers the
// status that tests (or the default, Available) set, or fails once on demand.
namespace services {

class LocalFirebaseApp : public FirebaseApp {
  public:
    explicit LocalFirebaseApp(double answerDelaySeconds = 0.1) : delivery_(answerDelaySeconds) {}

    void CheckAndFixDependencies(std::function<void(const DependencyResult&)> cb) override;
    bool CreateDefaultInstance() override;
    bool DefaultInstanceExists() const override { return exists_; }

    // The status later checks report.
    void SetDependencyStatus(DependencyStatus status) { status_ = status; }
    // The next check raises `error` instead of answering a status.
    void FailNextCheck(std::string error) { failNext_ = std::move(error); }
    Delivery& delivery() { return delivery_; }

  private:
    Delivery delivery_;
    DependencyStatus status_ = DependencyStatus::Available;
    std::optional<DependencyStatus> checked_;
    std::optional<std::string> failNext_;
    bool exists_ = false;
};

}  // namespace services
