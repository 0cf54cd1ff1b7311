/*
 * Declares three requests that narrow down step by step and differ in how far the reply is read:
 * the categories come as JSON, the shops of a category as a vector of rows, one shop as a single
 * detail object. The calls return nothing, so a result or an error text reaches the caller through
 * the two handlers.
 */
#pragma once
// The shop and lodging requests of a terminal: its categories, a category's shops and one
// shop's detail.
#include <functional>
#include <string>
#include <vector>

#include "classes/services/airport/AirPortGuideEngine.h"
#include "classes/services/airport/MoreShopDetail.h"
#include "classes/services/airport/ShopingDetailList.h"

class ShoppingEngine : public AirPortGuideEngine {
public:
    // Each path ends in "?", so whatever is appended to it counts as the query.
    static constexpr const char* kTypePath = "ZOzedevidIruvurir/m/airPort/getShopAndHotelType?";
    static constexpr const char* kListPath = "ZOzedevidIruvurir/m/airPort/getShopAndHotelList?";
    static constexpr const char* kDetailPath = "ZOzedevidIruvurir/m/airPort/getShopAndHotelDetail?";

    // The reply's "typeList" as it comes.
    void getShopingData_EngineWithAirportId(const std::string& airportId, const std::string& terId,
                                            std::function<void(const nlohmann::json&)> success, TextHandler error);
    void getShopDetailList_EngineWithAirportId(const std::string& airportId, const std::string& terId,
                                               const std::string& typeId,
                                               std::function<void(std::vector<ShopingDetailList>)> success,
                                               TextHandler error);
    // Unlike the two requests above it takes no airport or terminal id.
    void getShopDetail_EngineWithTypeId(const std::string& typeId, const std::string& shopId,
                                        std::function<void(MoreShopDetail)> success, TextHandler error);
};
