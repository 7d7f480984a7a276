/*
 * Builds the three forms of a backend answer, which differ in status, error and values.
 */
#include "services/Answer.h"

namespace services {

Answer Answer::Success(nlohmann::json values) {
    if (values.is_null()) values = nlohmann::json::object();
    Answer a;
    a.status = std::string(Configure::PN_API_STATE_SUCCESS);
    a.raw = values.dump();
    // Moved only after dump has written raw from it.
    a.values = std::move(values);
    return a;
}

Answer Answer::Refused(std::string_view code, nlohmann::json extra) {
    Answer a;
    a.status = std::string(Configure::PN_API_STATE_FAIL);
    a.error = std::string(code);
    a.values = nlohmann::json::object();
    a.values["ErrorCode"] = std::string(code);
    // Added after "ErrorCode", so an extra entry of that name would replace the code in values.
    if (extra.is_object())
        for (auto& [k, v] : extra.items()) a.values[k] = v;
    a.raw = a.values.dump();
    return a;
}

// values stays null here, where a refusal has an object.
Answer Answer::Fault(std::string_view message) {
    Answer a;
    a.status = std::string(Configure::PN_API_STATE_FAIL);
    a.error = std::string(message);
    return a;
}

}  // namespace services
