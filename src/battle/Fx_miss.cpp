#include "battle/Fx_miss.h"

#include "battle/Pool.h"
#include "core/SelfHider.h"
#include "core/tool.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "playerdata/Sound.h"
#include "sheets/json.h"

namespace qm {

void Fx_miss::Start() {
    Sound::Playsfx("miss");
    if (engine::GameObject* speech = Pool::getObj("fx", "tSpeech")) {
        speech->SetLocalScale({1, 1, 1});
        engine::GameObject* anchor = engine::Get(gameObject(), "pos_damageNum");
        const engine::Vec3 at = anchor ? anchor->position() : gameObject().position();
        speech->SetPosition(tool::JitterPos(at, 0.1f));
        speech->SetActive(true);
        if (engine::GameObject* t = engine::Get(*speech, "t"))
            if (auto* label = t->GetComponent<engine::ui::Text>())
                tool::SetLabel(*label, json::strUI(kTextMiss));
        speech->AddComponent<SelfHider>().Init(kShowSeconds);
    }
    engine::Destroy(*this);
}

}  // namespace qm
