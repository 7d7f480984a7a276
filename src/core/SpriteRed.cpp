#include "core/SpriteRed.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace qm {

void SpriteRed::Start() {
    for (auto* sr : gameObject().GetComponentsInChildren<engine::render::SpriteRenderer>(false))
        srs.emplace_back(sr);
}

void SpriteRed::Tint(engine::Color c) {
    for (auto& sr : srs)
        if (sr) sr->SetColor(c);
}

void SpriteRed::Update() {
    if (isChanged) return;
    if (!isUsed) {
        Tint({10, 0, 0, 1});
        isUsed = true;
        return;
    }
    Tint({1, 1, 1, 1});
    isChanged = true;
    engine::Destroy(*this);
}

}  // namespace qm
