#include "meta/Collection.h"

#include "core/v.h"
#include "engine/Scene.h"
#include "playerdata/prefs.h"

namespace qm::Collection {

void Pre() {
    engine::GameObject* root = v::trUI_new();
    tr = root ? engine::Get(*root, "window/collection") : nullptr;
    trContent = tr ? engine::Get(*tr, "layout/scrollview/viewport/content") : nullptr;
}

bool isNew() {
    return prefs::Is(std::string(KEY_COLLECTION_NEW));
}

}  // namespace qm::Collection
