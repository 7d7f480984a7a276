#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class Text;
}

// A labelled row a scene may carry: an id read from text and the two labels "t_title" and
// "t_desc", looked up among the row's children on first use and kept.
namespace qm {

class Item_quest : public engine::Component {
  public:
    int id = 0;

    // The id is the number in `idText` (0 when it holds none); both labels take the font of
    // the current language.
    void Init(const std::string& idText);
    // Destroys the row's object (at the end of the frame).
    void SelfDestroy();

    engine::ui::Text* t_title();
    engine::ui::Text* t_desc();

  private:
    engine::Ref<engine::ui::Text> title_;
    engine::Ref<engine::ui::Text> desc_;
};

}  // namespace qm
