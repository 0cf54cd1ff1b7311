/*
 * Builds a meal offer's display text: "A" at 25.6 reads "A(¥26)", a nameless offer the localized
 * no-purchase text.
 */
#include "classes/flights/products/ProductOffers.h"

#include <cstdio>

#include "classes/common/InternationalUtil.h"

std::string RepastFee::toString() const {
    if (prodName.empty()) return localized("trip_flights_controller_domain_order_OverBaggageFee_01000", "无需购买");
    char price0[32];
    std::snprintf(price0, sizeof price0, "%.0f", static_cast<double>(price));
    return prodName + "(¥" + price0 + ")";
}
