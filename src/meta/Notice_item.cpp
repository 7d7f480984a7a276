/*
 * Ties a row's remove button to its notice: a press goes through Press_remove to
 * Notice::Remove_item, which destroys the row.
 */
#include "meta/Notice_item.h"

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "meta/Notice.h"

namespace qm {
namespace {

engine::ui::Button* RemoveButton(engine::GameObject& row) {
    engine::GameObject* o = engine::Get(row, "btn_remove");
    return o ? o->GetComponent<engine::ui::Button>() : nullptr;
}

}  // namespace

void Notice_item::Init(int noticeId) {
    id = noticeId;
    if (engine::ui::Button* button = RemoveButton(gameObject())) {
        // Clearing first means a repeated Init still leaves a single listener.
        button->onClick().RemoveAllListeners();
        // The reference is checked at the press, so a click arriving after the component is gone
        // does nothing.
        button->onClick().AddListener([self = engine::Ref<Notice_item>(this)] {
            if (self) self->Press_remove();
        });
    }
}

void Notice_item::Press_remove() {
    Notice::Remove_item(id);
}

void Notice_item::OnDestroy() {
    if (engine::GameObject* o = engine::Find(gameObject(), "btn_remove"))
        if (auto* button = o->GetComponent<engine::ui::Button>()) button->onClick().RemoveAllListeners();
}

}  // namespace qm
