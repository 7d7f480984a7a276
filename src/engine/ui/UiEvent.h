#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/ui/Actions.h"

// An interface event (a button's click, an input field's end of edit) with two kinds of
// listeners: those declared in the layout file (persistent: copied when the object is
// instantiated, untouched by RemoveAllListeners) and those added by code (not copied).
// Invoke calls the persistent ones first, then the code ones, in the order they were added,
// each on a snapshot: listeners added or removed during a call take effect from the next
// Invoke. A listener that throws is logged and the others still run.
namespace engine::ui {

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent& other) : persistent_(other.persistent_) {}
    UiEvent& operator=(const UiEvent& other) {
        persistent_ = other.persistent_;
        listeners_.clear();
        return *this;
    }

    // Answers an id for RemoveListener.
    int AddListener(Listener fn) {
        listeners_.push_back({next_, std::move(fn)});
        return next_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    // Removes every listener added by code; the layout file's stay.
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void AddPersistent(PersistentCall call) { persistent_.push_back(std::move(call)); }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
    // Points persistent targets inside a copied subtree at their copies.
    void Remap(const CloneMap& map) {
        for (auto& c : persistent_) c.target = map.Map(c.target);
    }

    void Invoke(Args... args) {
        nlohmann::json value = ToJson(args...);
        std::vector<PersistentCall> calls = persistent_;
        for (const PersistentCall& c : calls) Actions::Invoke(c, value);
        std::vector<std::pair<int, Listener>> snapshot = listeners_;
        for (auto& [id, fn] : snapshot) {
            try {
                fn(args...);
            } catch (const std::exception& e) {
                LogError(std::string("Unhandled exception in an interface listener: ") + e.what());
            } catch (...) {
                LogError("Unhandled exception in an interface listener");
            }
        }
    }

  private:
    static nlohmann::json ToJson() { return nullptr; }
    template <class A>
    static nlohmann::json ToJson(const A& a) {
        if constexpr (std::is_same_v<A, Vec2>)
            return nlohmann::json::array({a.x, a.y});
        else
            return nlohmann::json(a);
    }

    std::vector<PersistentCall> persistent_;
    std::vector<std::pair<int, Listener>> listeners_;
    int next_ = 1;
};

}  // namespace engine::ui
