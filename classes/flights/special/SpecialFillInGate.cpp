/*
 * Decides whether the order form opens at once or waits behind the login screen, and unpacks it on
 * the other side. Both routes end in the delegate's callbackLoginInSuccess with the form in a
 * std::any, which the callback opens with fillInFromLogin.
 */
#include "classes/flights/special/SpecialFillInGate.h"

#include "classes/account/LoginViewController.h"
#include "classes/account/User.h"
#include "classes/flights/booking/OrderInfoViewController.h"
#include "classes/screens/LoginViewCallbackDelegate.h"
#include "classes/screens/MyNavigationViewController.h"

namespace specialgate {

void openFillIn(MyNavigationViewController& screen, const std::shared_ptr<LoginViewCallbackDelegate>& delegate,
                const std::shared_ptr<OrderInfoViewController>& fillIn,
                const std::shared_ptr<ui::ViewController>& backController) {
    if (User::sharedInstance()->isLoggedIn()) {
        // The form is stored as a pointer to the base ViewController on purpose: any_cast matches
        // the exact type, so a std::any holding the derived pointer would come out as null in
        // fillInFromLogin.
        delegate->callbackLoginInSuccess(std::shared_ptr<ui::ViewController>(fillIn));
        return;
    }
    fillIn->setJumpFromLoginView(true);
    auto login = std::make_shared<LoginViewController>("LoginViewController");
    login->setLoginViewCallbackDelegate(delegate);
    if (backController) login->setBackController(backController);
    login->setObject(std::shared_ptr<ui::ViewController>(fillIn));
    screen.pushIfOnTop(login);
}

std::shared_ptr<OrderInfoViewController> fillInFromLogin(const std::any& object) {
    auto screen = std::any_cast<std::shared_ptr<ui::ViewController>>(&object);
    auto fillIn = screen ? std::dynamic_pointer_cast<OrderInfoViewController>(*screen) : nullptr;
    if (fillIn)
        if (auto info = fillIn->orderInfo()) info->adultNum = 1;
    return fillIn;
}

} // namespace specialgate
