/*
 * Records engine hooks as "label.Hook" strings in one list shared by the whole program, so that a
 * test can check which hooks ran and in what order. Each override of Probe goes through Note,
 * which appends to the list that Journal returns.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Statics.h"

// A component that writes every hook it receives into a shared journal.
namespace qmtest {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    static const engine::StartValues localStartValues{j};
    return j;
}

class Probe : public engine::Component {
  public:
    // Probes with the same label cannot be told apart in the journal; the default one writes
    // "p.Awake".
    explicit Probe(std::string label = "p") : label_(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    const std::string& label() const { return label_; }

  private:
    void Note(const char* hook) { Journal().push_back(label_ + "." + hook); }
    std::string label_;
};

}  // namespace qmtest
