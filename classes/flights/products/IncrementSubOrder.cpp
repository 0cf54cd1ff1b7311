/*
 * Reads a copied field of the sub-order reply as text.
 */
#include "classes/flights/products/IncrementSubOrder.h"

#include "platform/foundation/Values.h"

std::string IncrementSubOrder::text(const char* key) const {
    return foundation::values::stringValue(foundation::values::field(fields, key));
}
