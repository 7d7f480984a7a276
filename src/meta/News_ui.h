#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

// The news panel a scene may carry: a title, a description, a close label and a list that
// nothing fills yet. Nothing in the game opens it; the layout or a control calls Pre and
// Refresh.
namespace qm {

class News_ui : public engine::Component {
  public:
    engine::Ref<engine::GameObject> tr;
    engine::Ref<engine::GameObject> trContent;

    // Remembers its own object and the list content "layout/scrollView/viewport/content".
    void Pre();
    // Writes the title (text 89), the description (90) and the close label (91) in the
    // current language and its font.
    void Refresh();
};

}  // namespace qm
