#pragma once
// One product offer for one passenger on one segment of a paid order, read from the offers
// reply and then changed in place by the product choice screen and its pages as the traveller
// chooses: the switch state (`selectDefault`), the choice shown (`suggestionSelected`), the
// price (-1 for "chosen nothing"), the variant (`subProdId`), the seat id (`addInfo`) and the
// baggage weight (`addInfoTemp`). Offers are shared: the screen, its rows and a late icon
// download (which holds the offer weakly) see the same record.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/Image.h"

class IncrementService {
public:
    // Product types with a rule of their own.
    static constexpr int kSeat = 3;
    static constexpr int kBaggage = 6;
    // Selection kinds.
    static constexpr int kBySwitch = 0, kByPage = 1, kByPicker = 2;

    int xTypeId = 0;
    std::string xTypeName;
    int selectType = 0;
    int selectDefault = 0;
    std::string serviceIcon;
    std::string goUrl;
    std::string displayContent;
    std::string tip;
    std::string tipIconUrl;
    std::string suggestion;
    std::string suggestionSelected;
    float price = 0;
    std::string priceDisplay;
    std::string moneyCodeDisplay;
    // Shared by every offer naming the same icon address.
    std::shared_ptr<const foundation::Image> incrementIcon;
    std::optional<foundation::Image> tipIcon;
    std::string insCompId;
    std::string segHeadId;
    std::string subProdId;
    std::string headOrderId;
    std::string addInfo;
    std::string addInfoTemp;
    int pickViewSelectRow = 0;

    // Insurance (types 1, 2, 4 and 11) is booked apart from the other products.
    bool isInsurance() const { return xTypeId == 1 || xTypeId == 2 || xTypeId == 4 || xTypeId == 11; }

    static std::shared_ptr<IncrementService> getIncrementService(const nlohmann::json& dic);
};

using IncrementServicePtr = std::shared_ptr<IncrementService>;
