#pragma once
// What a change screen hands over to pay an application: its id and currency (the total is
// carried along for the screens; the payment reads the id and the currency only).
#include <optional>
#include <string>

struct FlightChangePayArg {
    std::string flightBgAppId;
    std::string totalFee;
    std::string moneyClassId;
    std::optional<std::string> moneyClassCode; // never filled: the order carries no currency code
};
