/*
 * Static entry points for the three steps from categories to shops to one shop's detail. Each
 * takes its engine from newEngine(), so all of them share and overwrite the single currentEngine_.
 */
#pragma once
// The shop and lodging requests behind one shared object that keeps the engine of the latest
// request.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classes/services/airport/ShoppingEngine.h"

class ShopingDataCenter {
public:
    using TextHandler = std::function<void(const std::string&)>;

    static std::shared_ptr<ShopingDataCenter> sharedInstance();

    // Success gets the reply's "typeList" as raw JSON, unlike the two requests below, which hand
    // over built structs.
    static void getShopingData_DataCenterWithAirportId(const std::string& airportId, const std::string& terId,
                                                       std::function<void(const nlohmann::json&)> success,
                                                       TextHandler error);
    // Success gets an empty vector, not an error, when the reply has no list.
    static void getShopDetailList_DataCenterWithAirportId(const std::string& airportId, const std::string& terId,
                                                          const std::string& typeId,
                                                          std::function<void(std::vector<ShopingDetailList>)> success,
                                                          TextHandler error);
    static void getShopDetail_DataCenterWithTypeId(const std::string& typeId, const std::string& shopId,
                                                   std::function<void(MoreShopDetail)> success, TextHandler error);

    // Null until a first request has been made; after that, the engine of whichever request came
    // last.
    std::shared_ptr<ShoppingEngine> currentEngine() const { return currentEngine_; }

private:
    static std::shared_ptr<ShoppingEngine> newEngine();
    std::shared_ptr<ShoppingEngine> currentEngine_;
};
