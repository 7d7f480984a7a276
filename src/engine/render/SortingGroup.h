#pragma once

#include "engine/Component.h"

// Makes the world renderers below its object sort as one block at this order, so a unit
// made of several sprites stays in one piece among other units; inside the block the
// renderers keep their own orders.
namespace engine::render {

class SortingGroup : public Component {
  public:
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

  private:
    int sortingOrder_ = 0;
};

}  // namespace engine::render
