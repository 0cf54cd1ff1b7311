#pragma once
// What the message services find in a free-text travel message: a trip (dates and cities, or
// an order number) or a flight; and the records of the flight-matching family.
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/common/Result.h"
#include "classes/refdata/route/DestCity.h"

struct RecordResult {
    std::string goDateStr;
    std::string backDateStr;
    std::optional<DestCity> fromDestCity;
    std::optional<DestCity> toDestCity;
    std::string fromDestCityThreeCode;
    std::string toDestCityThreeCode;
    std::string orderNo;
};

struct RecordFlightResult {
    std::string flightNo;
    std::string depCity;
    std::string desCity;
    std::string errMsg;
};

// The message-analysis reply ("processAnalysisMessage") read into a flight or into an order's
// trip. A non-empty "errMsg" is the failure, with its text; an empty reply is the network
// message. "flightNo", "depCity" and "desCity" are taken only when not empty.
Result<RecordFlightResult> readAnalysisFlight(const nlohmann::json& reply);
Result<RecordResult> readAnalysisOrder(const nlohmann::json& reply);

struct MatchFlightInfo {
    std::string bookId, segHeadId, flightDate, flightNo, flightSegment, flightCompanyId, minPrice, minSeat,
        matchTime;
};

struct MatchFlightArg {
    std::string lang, bookId, earliestDate, latestDate;
};

struct MatchFlightResult {
    std::string errCode, ifSuccess, errMsg;
    nlohmann::json topMap = nlohmann::json::object();
    nlohmann::json matchDateMapList = nlohmann::json::object();
};

struct AllCabinList {
    std::string seatName, seatClass;
    double seatPrice = 0;
    int moneyClassId = 0;
    double getPoints = 0;
    std::string seatPriceDisplay, subProdId, subProdName;
    double subProdPrice = 0;
    std::string saleSegId;
};
