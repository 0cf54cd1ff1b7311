#pragma once
// The one parser of a flight item of a search reply (both search paths and booking's
// single-flight reply), and of the message services' replies.
#include <string>

#include <nlohmann/json.hpp>

#include "classes/common/Result.h"
#include "classes/flights/search/Flight.h"
#include "classes/flights/search/MatchRecords.h"

class FlightFactory {
public:
    // A flight from one element of "flightQueryList"; "segId", "minCabinName", "minCabinPrice"
    // and three values of every fare are deciphered under the reply key. A value that does not
    // decipher leaves its field empty (0 for the price).
    static Flight assembleFlight(const nlohmann::json& item, const std::string& replyKey);
    // The same flight from an item's values, all but its fares ("moreCabins").
    static Flight assembleFlight(const ReplyFields& item, const std::string& replyKey);
    static MatchFlightInfo assembleMatchFlightInfo(const nlohmann::json& item);
    // The trip of a matching reply: "result" is "goDate,<city text>,<city text>,backDate".
    static Result<RecordResult> assembleRecordResult(const nlohmann::json& reply);

    // The reply key handed to the parser: the key text followed by "0"s, 24 characters.
    static std::string replyKeyOf(const std::string& shortenedText);
};
