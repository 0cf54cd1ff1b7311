/*
 * Turns one offer object of a reply into a fresh shared record by reading its fields by key.
 * Members with no key here, such as suggestionSelected and addInfoTemp, start at their defaults.
 */
#include "classes/flights/products/IncrementService.h"

#include "platform/foundation/Values.h"

std::shared_ptr<IncrementService> IncrementService::getIncrementService(const nlohmann::json& dic) {
    using namespace foundation::values;
    auto text = [&](const char* key) { return stringValue(field(dic, key)); };
    auto s = std::make_shared<IncrementService>();
    s->xTypeId = intValue(field(dic, "xTypeId"));
    s->xTypeName = text("xTypeName");
    s->selectType = intValue(field(dic, "selectType"));
    s->selectDefault = intValue(field(dic, "selectDefault"));
    s->serviceIcon = text("serviceIcon");
    s->goUrl = text("goUrl");
    s->displayContent = text("displayContent");
    s->tip = text("tip");
    s->tipIconUrl = text("tipIconUrl");
    s->suggestion = text("suggestion");
    s->price = static_cast<float>(doubleValue(field(dic, "price")));
    s->priceDisplay = text("priceDisplay");
    s->moneyCodeDisplay = text("moneyCodeDisplay");
    s->insCompId = text("insCompId");
    s->segHeadId = text("segHeadId");
    s->subProdId = text("subProdId");
    // The reply's key is orderHeadId though the member is headOrderId. readOffers later overwrites
    // this and segHeadId with the values of the enclosing segment.
    s->headOrderId = text("orderHeadId");
    s->addInfo = text("addInfo");
    return s;
}
