/*
 * Registers the shop card marker component under the name that layouts use.
 */
#include "lobby/Types_shop.h"
#include "lobby/identifier_product.h"

namespace qm::GameTypes {

void RegisterShop() {
    RegisterPlain<identifier_product>("identifier_product");
}

}  // namespace qm::GameTypes
