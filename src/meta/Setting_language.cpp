#include "meta/Setting_language.h"

#include "core/configs.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "meta/Setting.h"
#include "playerdata/userData.h"

namespace qm::Setting_language {
namespace {

engine::Ref<engine::GameObject> block;

}  // namespace

engine::GameObject* trLanguage() {
    if (!block) {
        toLanguage.clear();
        if (engine::GameObject* content = Setting::trContent()) block = engine::Get(*content, "language");
    }
    return block.Get();
}

void Set_languageSelectors() {
    engine::GameObject* languages = trLanguage();
    if (!languages) return;
    const std::string current = userData::language();
    for (const std::string& code : configs::languages_supported())
        if (engine::GameObject* selector = engine::Get(*languages, "btn_" + code + "/selector"))
            selector->SetActive(code == current);
}

}  // namespace qm::Setting_language
