#include "meta/Gdpr.h"

#include <utility>

#include "core/Dialog.h"
#include "core/prefs.h"
#include "core/states.h"
#include "core/time.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "playerdata/userData.h"
#include "sheets/json.h"
#include "sheets/json_language.h"

namespace qm {
namespace {

engine::ui::Text* LabelAt(engine::GameObject& root, const char* path) {
    engine::GameObject* o = engine::Get(root, path);
    return o ? o->GetComponent<engine::ui::Text>() : nullptr;
}

void SetLabel(engine::Ref<engine::ui::Text>& label, int textId) {
    if (engine::ui::Text* t = label.Get()) tool::SetLabel(*t, json::strUI(textId));
}

// The stored interface language; "" while the device record has none (before it is loaded).
std::string StoredLanguage() {
    auto it = userData::data_sys.find("language");
    return it == userData::data_sys.end() ? std::string() : it->second;
}

}  // namespace

void Gdpr::Awake() {
    engine::GameObject& self = gameObject();
    trLayout = engine::Get(self, "layout");
    t_title = LabelAt(self, "layout/scrollView/title/t_title");
    t_desc = LabelAt(self, "layout/scrollView/viewport/content/t_desc");
    t_btnAgree = LabelAt(self, "layout/bottom/btn_agree/t");
    t_btnDisagree = LabelAt(self, "layout/bottom/btn_disagree/t");
    engine::Ref<Gdpr> me(*this);
    const std::pair<const char*, void (Gdpr::*)()> buttons[] = {
        {"layout/bottom/btn_agree", &Gdpr::Press_agree},
        {"layout/bottom/btn_disagree", &Gdpr::Press_disagree}};
    for (const auto& [path, press] : buttons)
        if (engine::GameObject* o = engine::Get(self, path))
            if (auto* button = o->GetComponent<engine::ui::Button>())
                button->onClick().AddListener([me, press] {
                    if (Gdpr* g = me.Get()) (g->*press)();
                });
}

void Gdpr::OnEnable() {
    // The texts of the current language every time the dialog comes up.
    Init();
}

void Gdpr::Init() {
    SetUI_labels();
}

void Gdpr::Update() {
    // A dialog shown before the sheets were in, or across a language change, catches up.
    if (!json_language::data.empty() && drawnLanguage != StoredLanguage()) SetUI_labels();
}

void Gdpr::SetUI_labels() {
    // Before the sheets are in (a scene that shows the dialog at start) the layout's texts stay.
    if (json_language::data.empty()) return;
    drawnLanguage = StoredLanguage();
    SetLabel(t_title, 0);
    SetLabel(t_desc, 3);
    SetLabel(t_btnAgree, 1);
    SetLabel(t_btnDisagree, 2);
}

void Gdpr::Press_agree() {
    isChecked = true;
    Record(engine::Ref<Gdpr>(*this)).Detach();
}

engine::Task<void> Gdpr::Record(engine::Ref<Gdpr> self) {
    if (!states::time) {
        engine::LogError("Gdpr: no trusted clock; the consent is not recorded");
        co_return;
    }
    const DateTime now = co_await states::time->getNow();
    // The consent was given: it is stored even when the dialog went meanwhile.
    if (Gdpr* g = self.Get()) g->checkedDate = now;
    prefs::Set_data("gdpr_isChecked", "bool", Value(true));
    prefs::Set_data("gdpr_checkedDate", "datetime", Value(now));
}

void Gdpr::Press_disagree() {
    Dialog::Show("disagreeGdpr");
}

void Gdpr::Press_close() {
    Press_disagree();
}

}  // namespace qm
