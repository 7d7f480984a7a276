#pragma once

#include <functional>
#include <string>
#include <string_view>

// The identity service's application object as the game starts it: a dependency check that
// answers a status, and the default application instance, which exists only once taken
// after a check that reported every dependency available.
namespace services {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

// The status's name as the game writes it into its error line ("UnavailableMissing").
std::string_view DependencyStatusName(DependencyStatus status);

// The answer of a dependency check: a status, or the error the check itself raised.
struct DependencyResult {
    DependencyStatus status = DependencyStatus::UnavailableOther;
    std::string error;
    bool ok() const { return error.empty(); }
};

class FirebaseApp {
  public:
    virtual ~FirebaseApp() = default;
    // Checks the services the identity service needs; answers once, at a later frame.
    virtual void CheckAndFixDependencies(std::function<void(const DependencyResult&)> cb) = 0;
    // Takes the default application instance; answers whether it exists now (only after a
    // check that reported Available).
    virtual bool CreateDefaultInstance() = 0;
    virtual bool DefaultInstanceExists() const = 0;
};

}  // namespace services
