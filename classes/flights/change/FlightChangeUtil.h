#pragma once
// How the change screens leave the change: to the payment of an application (an order record
// of type "2" whose signature is the application id, paid the long way, `whichPay` 2) and back
// to the order list (the one on the stack, reloaded, else a new one on top). Also the ticket
// counts per flight of the rule check, which nothing asks yet.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/flights/change/FlightChangePayArg.h"
#include "classes/flights/orders/AirOrder.h"
#include "classes/flights/orders/NewTicketOrder.h"

class MyNavigationViewController;

class FlightChangeUtil {
public:
    using Screen = std::shared_ptr<MyNavigationViewController>;

    static void toSecondPayPage(const Screen& screen, const FlightChangePayArg& arg);
    static void newToSecondPayPay(const Screen& screen, const FlightChangePayArg& arg);
    static void toOrderListPage(const Screen& screen);
    // A failed change request as the screen that asked tells it: the text while the screen is on
    // top, and nothing for a refusal the host gave no description.
    static void tellFailure(MyNavigationViewController& screen, const std::string& text);
    // The order that pays the application.
    static AirOrder payOrder(const FlightChangePayArg& arg);
    // {"allPassengerInfo": {flightNo: [n1, n2, n3]}, "selectPassengerInfo": {...}}: per flight the
    // counts of tickets whose `sex` is 1, 2 and 3, as decimal texts.
    static nlohmann::json checkNewTicketOrderScale(const std::vector<NewTicketOrder>& all,
                                                   const std::vector<NewTicketOrder>& chosen);
};
