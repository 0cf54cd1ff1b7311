/*
 * Turns each of the three shop requests into a call on a new engine, which the shared object then
 * remembers. Arguments and handlers go through unchanged, so parsing and the choice of path stay
 * in ShoppingEngine.
 */
#include "classes/services/airport/ShopingDataCenter.h"

#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<ShopingDataCenter> shopingDataCenterHolder;
}

std::shared_ptr<ShopingDataCenter> ShopingDataCenter::sharedInstance() { return shopingDataCenterHolder.get(); }

// Common first step of the requests below: makes the engine, stores it in place of the former one
// and returns it, so the caller posts on its own handle and need not read currentEngine_ back.
std::shared_ptr<ShoppingEngine> ShopingDataCenter::newEngine() {
    auto engine = std::make_shared<ShoppingEngine>();
    sharedInstance()->currentEngine_ = engine;
    return engine;
}

void ShopingDataCenter::getShopingData_DataCenterWithAirportId(const std::string& airportId, const std::string& terId,
                                                               std::function<void(const nlohmann::json&)> success,
                                                               TextHandler error) {
    newEngine()->getShopingData_EngineWithAirportId(airportId, terId, std::move(success), std::move(error));
}

void ShopingDataCenter::getShopDetailList_DataCenterWithAirportId(
    const std::string& airportId, const std::string& terId, const std::string& typeId,
    std::function<void(std::vector<ShopingDetailList>)> success, TextHandler error) {
    newEngine()->getShopDetailList_EngineWithAirportId(airportId, terId, typeId, std::move(success), std::move(error));
}

// Needs no airport or terminal: the category and shop ids are all that is sent.
void ShopingDataCenter::getShopDetail_DataCenterWithTypeId(const std::string& typeId, const std::string& shopId,
                                                           std::function<void(MoreShopDetail)> success,
                                                           TextHandler error) {
    newEngine()->getShopDetail_EngineWithTypeId(typeId, shopId, std::move(success), std::move(error));
}
