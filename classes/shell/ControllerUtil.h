#pragma once
// Opens the account and order screens from any screen through the login gate: the caller's
// navigation stack receives the target when a traveller is signed in, otherwise the login
// screen, which calls the caller back with the target after a successful login.
#include <memory>
#include <string>

namespace ui {
class ViewController;
}

class ControllerUtil {
public:
    using Caller = std::shared_ptr<ui::ViewController>;

    // The account screen; a login started here is marked as from the user centre's head.
    static void toMyAcountController(const Caller& caller);
    static void toMyAcountControllerReturnMA(const Caller& caller);
    // The air order list, pushed without its refresh.
    static void toOrderListController(const Caller& caller);
    static void toHotelOrderListController(const Caller& caller);
    static void toMyCouponListController(const Caller& caller);
    // The fare watch; the two cities are accepted and not passed on.
    static void toMybookListController(const Caller& caller, const std::string& goCity, const std::string& toCity);
};
