#include "economy/ChargeDialog.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace qm::ChargeDialog {

void Wire(engine::GameObject& panel, const char* path, void (*action)()) {
    if (engine::GameObject* o = engine::Get(panel, path))
        if (auto* button = o->GetComponent<engine::ui::Button>()) button->onClick().AddListener(action);
}

void WireButtons(engine::GameObject& panel, void (*ad)(), void (*gem)(), void (*close)()) {
    Wire(panel, "layout/product/ad/btn_ad", ad);
    Wire(panel, "layout/product/gem/btn_gem", gem);
    Wire(panel, "btn_close", close);
    Wire(panel, "layout/btns/btn_close", close);
}

void SetText(engine::GameObject* panel, const std::string& path, const std::string& text) {
    engine::GameObject* o = panel ? engine::Get(*panel, path) : nullptr;
    if (auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr) tool::SetLabel(*t, text);
}

void Refuse(int textId) {
    Toast::Show(json::strUI(textId), "negative");
}

void RefuseNotEnough(int nameId) {
    std::string text = json::strUI(265);
    if (auto at = text.find("{name}"); at != std::string::npos) text.replace(at, 6, json::strUI(nameId));
    Toast::Show(text, "negative");
}

std::string CounterLabel(int left, int daily) {
    return json::strUI(7009) + " : " + tool::Set_yellow(tool::StrN(left)) + "/" + tool::StrN(daily);
}

}  // namespace qm::ChargeDialog
