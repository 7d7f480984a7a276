#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// What the rows of the meta lists (the collection book, the news list, the quest window)
// share: the name label every row has, and the part lookups and button wiring their Init
// uses. Each row keeps its own parts, texts and presses.
namespace qm {

class List_item : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> t_name;

  protected:
    // Used by the rows' Init, where the parts' component types are complete.
    // The component T of the row's part at `path` (the checked lookup logs a missing part); null
    // when the part or the component is missing.
    template <class T>
    static T* Part(engine::GameObject& row, std::string_view path) {
        engine::GameObject* o = engine::Get(row, path);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // Makes `action` the only listener of the part's button; nothing without part or button.
    static void Wire(engine::GameObject* part, std::function<void()> action) {
        if (!part) return;
        if (auto* button = part->GetComponent<engine::ui::Button>()) {
            button->onClick().RemoveAllListeners();
            button->onClick().AddListener(std::move(action));
        }
    }
};

}  // namespace qm
