#pragma once
// One passenger's part of a change scheme: old and new flights of both legs ("first" outbound,
// "second" return) as the host's display texts, the fare differences, fees and subtotal, which
// legs change ("whichFlight", kept as `orderType`) and the conflicts the change raises. Values
// are kept as the host sends them; a missing key or a JSON null reads as the empty text.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct FlightChangeSchemeItemDTO {
    std::string guestName;
    int firstOriTimeLocalSys = 0;
    std::string firstOldFlinghtNo;
    std::string firstOldOriDateBJ, firstOldOriMonthBJ, firstOldOriDayBJ, firstOldOriWeekBJ, firstOldOriHHMMBJ;
    std::string firstNewFlinghtNo;
    std::string firstNewOriDateBJ, firstNewOriMonthBJ, firstNewOriDayBJ, firstNewOriWeekBJ, firstNewOriHHMMBJ;
    int secondOriTimeLocalSys = 0;
    std::string secondOldFlinghtNo;
    std::string secondOldOriDateBJ, secondOldOriMonthBJ, secondOldOriDayBJ, secondOldOriWeekBJ, secondOldOriHHMMBJ;
    std::string secondNewFlinghtNo;
    std::string secondNewOriDateBJ, secondNewOriMonthBJ, secondNewOriDayBJ, secondNewOriWeekBJ, secondNewOriHHMMBJ;
    std::string firstDiffPrice, secondDiffPrice;
    std::string firstGateFee, secondGateFee;
    std::string orderType; // "whichFlight": "0" both legs, "1" outbound, "2" return, "-1" none
    std::string subtotalFee;
    // Conflict entries ("description", "helpDescription", "showFlag", "flightBgAppHeadId",
    // "addInfo"), each a JSON object the conflict screen may mark resolved.
    std::vector<nlohmann::json> servicesList;
    std::string firstFlightBgAppHeadId, secondFlightBgAppHeadId;
    std::string firstOriCityName, firstDestCityName;
    std::string secondOriCityName, secondDestCityName;

    // One flight of the item as the rows show it.
    struct Leg {
        std::string flightNo, month, day, week, time;
    };
    // The old or new flight of the outbound leg, or with `second` of the return leg.
    Leg oldLeg(bool second) const {
        return second ? Leg{secondOldFlinghtNo, secondOldOriMonthBJ, secondOldOriDayBJ, secondOldOriWeekBJ, secondOldOriHHMMBJ}
                      : Leg{firstOldFlinghtNo, firstOldOriMonthBJ, firstOldOriDayBJ, firstOldOriWeekBJ, firstOldOriHHMMBJ};
    }
    Leg newLeg(bool second) const {
        return second ? Leg{secondNewFlinghtNo, secondNewOriMonthBJ, secondNewOriDayBJ, secondNewOriWeekBJ, secondNewOriHHMMBJ}
                      : Leg{firstNewFlinghtNo, firstNewOriMonthBJ, firstNewOriDayBJ, firstNewOriWeekBJ, firstNewOriHHMMBJ};
    }
    const std::string& diffPrice(bool second) const { return second ? secondDiffPrice : firstDiffPrice; }
    const std::string& gateFee(bool second) const { return second ? secondGateFee : firstGateFee; }

    // Every field, as the existing-application and calculation replies fill an item.
    static FlightChangeSchemeItemDTO fromJson(const nlohmann::json& item);
    // Only the new flights, prices, type, subtotal, ids and conflicts: a submission reply leaves
    // the old flights and the city names empty.
    static FlightChangeSchemeItemDTO fromSubmitJson(const nlohmann::json& item);
};
