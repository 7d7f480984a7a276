/*
 * Removes one picture component in Awake; with both present only the sprite renderer goes, and
 * with neither the component just removes itself.
 */
#include "core/SpriteHider.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace qm {

void SpriteHider::Awake() {
    if (auto* sr = gameObject().GetComponent<engine::render::SpriteRenderer>())
        engine::Destroy(*sr);
    else if (auto* image = gameObject().GetComponent<engine::ui::Image>())
        engine::Destroy(*image);
    engine::Destroy(*this);
}

}  // namespace qm
