/*
 * Turns one element of an offer list into a shared insurance object and writes the chosen
 * insurance back as the texts an order carries.
 */
#include "classes/flights/products/Insurance.h"

#include "classes/common/StringUtil.h"
#include "platform/foundation/Values.h"

std::shared_ptr<Insurance> Insurance::initWithJsonStr(const nlohmann::json& offer) {
    using foundation::values::doubleValue;
    using foundation::values::field;
    using foundation::values::intValue;
    auto ins = std::make_shared<Insurance>();
    const auto& price = field(offer, "insPrice");
    // An empty price or passenger type becomes 0 without being parsed.
    ins->insPrice = StringUtil::isEmpty(price) ? 0 : doubleValue(price);
    ins->insurCompanyId = intValue(field(offer, "insCompId"));
    ins->insurId = intValue(field(offer, "insProdId"));
    ins->insStyle = intValue(field(offer, "insType"));
    const auto& trav = field(offer, "travType");
    ins->travType = StringUtil::isEmpty(trav) ? 0 : intValue(trav);
    ins->insuranceDes = StringUtil::convertEmpty(field(offer, "insPriceDisplay"));
    ins->piece = 1;
    return ins;
}

// insurBeneType is not read from the offer, so it is sent as 0 unless set elsewhere.
nlohmann::json Insurance::toJson() const {
    return {{"insurNum", std::to_string(piece)},
            {"insurCompId", std::to_string(insurCompanyId)},
            {"insurProdId", std::to_string(insurId)},
            {"insurBeneType", std::to_string(insurBeneType)}};
}
