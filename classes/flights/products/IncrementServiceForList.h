#pragma once
// One product line of an order's sub-order list: a passenger's product on a leg, with the
// sub-order it belongs to (whose head id cancels it). Every field is the line's text as it
// came, numbers written out plainly.
#include <string>

#include <nlohmann/json.hpp>

class IncrementServiceForList {
public:
    std::string bookPriceDisplay;
    std::string cardNo, cardTypeId, cardTypeName;
    std::string flagId;
    std::string flightType; // "1" outbound, "2" return
    std::string flightTypeDisplay;
    std::string flightsNo;
    std::string moneyClassId, moneyClassName;
    std::string oriTime, oriTimeSys;
    std::string otherInfo;
    std::string otherOrderHeadId;
    std::string otherOrderNo;
    std::string seatName;
    std::string segment;
    std::string subProdId, subProdName, subProdTypeId;
    std::string travType;
    std::string userFamName, userPerName;
    std::string userFamNameDisplay;

    static IncrementServiceForList getIncrementServiceForList(const nlohmann::json& line);
};
