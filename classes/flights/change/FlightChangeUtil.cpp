/*
 * Takes a change screen onward, either to a payment page loaded with an order record made from the
 * pay argument or to the order list, found on the stack or pushed new. The two payment entries are
 * one path: the first forwards to the second, which has payOrder fill the record and sets it on
 * the page before the push. No state is kept between calls, and the ticket count works on its two
 * lists alone.
 */
#include "classes/flights/change/FlightChangeUtil.h"

#include "classes/flights/orders/AirOrderListViewController.h"
#include "classes/flights/orders/PaymentViewController.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/foundation/Values.h"
#include "platform/ui/NavigationController.h"

void FlightChangeUtil::toSecondPayPage(const Screen& screen, const FlightChangePayArg& arg) {
    newToSecondPayPay(screen, arg);
}

AirOrder FlightChangeUtil::payOrder(const FlightChangePayArg& arg) {
    AirOrder order;
    order.flightBgAppId = arg.flightBgAppId;
    order.moneyClassId = foundation::values::intValue(arg.moneyClassId);
    order.moneyClassCode = arg.moneyClassCode.value_or(std::string());
    order.orderType = 0;
    order.orderSig = arg.flightBgAppId;
    order.orderSigFlag = "2";
    order.type = "2";
    return order;
}

void FlightChangeUtil::newToSecondPayPay(const Screen& screen, const FlightChangePayArg& arg) {
    if (!screen) return;
    auto payment = std::make_shared<PaymentViewController>("PaymentViewController");
    payment->setOrder(payOrder(arg));
    payment->setWhichPay(2);
    screen->pushIfOnTop(payment, false);
}

void FlightChangeUtil::tellFailure(MyNavigationViewController& screen, const std::string& text) {
    if (!text.empty()) screen.alertIfOnTop({}, text);
}

void FlightChangeUtil::toOrderListPage(const Screen& screen) {
    // A missing screen and a screen without a navigation controller end the same way, with no page
    // change.
    auto nav = screen ? screen->navigationController() : nullptr;
    if (!nav) return;
    // A list already on the stack is returned to and reloads; otherwise a new one goes on top.
    if (AirOrderListViewController::returnToOrderList(*nav, true)) return;
    auto list = std::make_shared<AirOrderListViewController>("AirOrderListViewController");
    list->setIfRefresh(false);
    nav->push(list, true);
}

nlohmann::json FlightChangeUtil::checkNewTicketOrderScale(const std::vector<NewTicketOrder>& all,
                                                          const std::vector<NewTicketOrder>& chosen) {
    auto count = [](const std::vector<NewTicketOrder>& tickets) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& t : tickets) {
            auto& counts = out[t.flightNo];
            if (counts.is_null()) counts = {"0", "0", "0"};
            // The flight's entry is made before this test, so a flight whose tickets all have a
            // sex outside 1 to 3 still appears, with three "0" texts.
            if (t.sex < 1 || t.sex > 3) continue;
            auto& slot = counts[static_cast<std::size_t>(t.sex - 1)];
            // Counts stay decimal texts, so each ticket parses, adds one and writes back: two
            // tickets of sex 1 and one of sex 3 on a flight end as "2", "0", "1".
            slot = std::to_string(foundation::values::intValue(slot) + 1);
        }
        return out;
    };
    return {{"allPassengerInfo", count(all)}, {"selectPassengerInfo", count(chosen)}};
}
