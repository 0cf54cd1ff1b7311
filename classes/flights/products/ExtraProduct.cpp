/*
 * Serialises a chosen product, turning its numbers into decimal strings.
 */
#include "classes/flights/products/ExtraProduct.h"

nlohmann::json ExtraProduct::toJson() const {
    return {{"xprodNum", std::to_string(xprodNum)}, {"xprodId", std::to_string(xprodId)}, {"addInfo", addInfo}};
}
