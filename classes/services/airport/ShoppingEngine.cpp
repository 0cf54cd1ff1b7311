/*
 * Posts the three shop requests and cuts each reply down to what its page needs: raw categories, a
 * vector of shops or one detail. A reply without the expected part still counts as success and
 * gives an empty result, so the error handler is left to post().
 */
#include "classes/services/airport/ShoppingEngine.h"

#include "platform/foundation/Values.h"

void ShoppingEngine::getShopingData_EngineWithAirportId(const std::string& airportId, const std::string& terId,
                                                        std::function<void(const nlohmann::json&)> success,
                                                        TextHandler error) {
    post(kTypePath, {{"terId", terId}, {"airPortId", airportId}},
         [success](const nlohmann::json& reply) {
             if (success) success(foundation::values::field(reply, "typeList"));
         },
         std::move(error));
}

void ShoppingEngine::getShopDetailList_EngineWithAirportId(const std::string& airportId, const std::string& terId,
                                                           const std::string& typeId,
                                                           std::function<void(std::vector<ShopingDetailList>)> success,
                                                           TextHandler error) {
    post(kListPath, {{"terId", terId}, {"airPortId", airportId}, {"typeId", typeId}},
         [success](const nlohmann::json& reply) {
             std::vector<ShopingDetailList> shops;
             const auto& list = foundation::values::field(reply, "shopAndHotelList");
             // Anything but an array, such as a missing key, leaves the vector empty; entries keep
             // the order of the reply.
             if (list.is_array())
                 for (const auto& shop : list) shops.push_back(ShopingDetailList::initWithDic(shop));
             if (success) success(std::move(shops));
         },
         std::move(error));
}

void ShoppingEngine::getShopDetail_EngineWithTypeId(const std::string& typeId, const std::string& shopId,
                                                    std::function<void(MoreShopDetail)> success, TextHandler error) {
    post(kDetailPath, {{"type", typeId}, {"shopAndHotelId", shopId}},
         [success](const nlohmann::json& reply) {
             const auto& details = foundation::values::field(reply, "trafficDetail");
             // The detail comes as an array of which only the first element is used. A null object
             // stands in when it is missing or empty, so "trafficDetail": [] still reaches the
             // page, as a shop with empty values. It is a copy because one branch makes a
             // temporary.
             const nlohmann::json first = details.is_array() && !details.empty() ? details[0] : nlohmann::json();
             if (success) success(MoreShopDetail::initWithDic(first));
         },
         std::move(error));
}
