#pragma once
// The calculation and submission argument: the segment pairs of the change, outbound pairs
// first ("oldOrderHeadId,newSegHeadId,leg", or "null" for a passenger with nothing to change on
// that leg) and which legs change ("0" both, "1" outbound, "2" return). Both requests of one
// change send the same argument.
#include <string>
#include <vector>

struct FlightChangeSchemeCalcArg {
    std::vector<std::string> flightBgPairList;
    std::string originTypeId; // never sent
    std::string remoteIP;     // never sent
    std::string lang;         // never sent
    std::string orderType;

    // The pairs joined by "|": one pair alone, none the empty text.
    static std::string joinPairs(const std::vector<std::string>& pairs) {
        std::string out;
        for (const auto& p : pairs) {
            if (!out.empty()) out += '|';
            out += p;
        }
        return out;
    }
    std::string joinedPairs() const { return joinPairs(flightBgPairList); }
};
