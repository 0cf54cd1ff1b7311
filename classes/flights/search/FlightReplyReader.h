#pragma once
// Reads a flight query's reply in one pass over its text, filling the flights and their fares
// as the values go by instead of parsing the reply into a tree first and walking it: a reply of
// a hundred flights of ten fares is mostly tree to build and free. The flights, their order and
// every failure are those of examining the parsed reply and assembling each item of
// "flightQueryList" (FlightFactory::assembleFlight), duplicate keys included (the last wins).
#include <string>
#include <string_view>
#include <vector>

#include "classes/common/ReplyExamination.h"
#include "classes/common/Result.h"
#include "classes/flights/search/Flight.h"

class FlightReplyReader {
public:
    // `texts` are the examination's: an empty body, one that is not JSON (or too deep), not a
    // dictionary, or refused by its status fails with them.
    static Result<std::vector<Flight>> read(std::string_view body, const std::string& replyKey,
                                            const ReplyTexts& texts);
};
