#pragma once

#include <optional>
#include <string>

#include "core/DateTime.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine::ui {
class Text;
}

// The consent dialog: asks the player to agree to the processing of personal data and keeps
// the agreement with its trusted date in the key-value store ("gdpr_isChecked",
// "gdpr_checkedDate"). It lives on the dialog's object in the scene; no code opens it or
// reads what it records. On its first activation it finds its parts and wires its two
// buttons; while it is shown its labels follow the interface language (once the language
// sheet is in). Neither answer closes it. Main thread only.
namespace qm {

class Gdpr : public engine::Component {
  public:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // The labels: title text 0, description text 3, agree text 1, disagree text 2.
    void Init();
    void SetUI_labels();
    // Records the consent: the flag at once, then, once the trusted clock has answered, its
    // time, and both keys stored. A later agreement stores the later time.
    void Press_agree();
    // The refusal goes to the old message box (Dialog::Show "disagreeGdpr"); nothing is
    // recorded, and an earlier agreement stays.
    void Press_disagree();
    void Press_close();
    // Nothing: the scene decides whether the dialog shows.
    void Show() {}
    void Hide() {}
    void Load() {}

    engine::Ref<engine::GameObject> trLayout;
    engine::Ref<engine::ui::Text> t_title, t_desc, t_btnAgree, t_btnDisagree;
    bool isChecked = false;
    DateTime checkedDate;

  private:
    static engine::Task<void> Record(engine::Ref<Gdpr> self);
    std::optional<std::string> drawnLanguage;  // the language of the labels, once written
};

}  // namespace qm
