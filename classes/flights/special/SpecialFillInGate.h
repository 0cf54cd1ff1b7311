#pragma once
// The special-fare screens' road to the order fill-in screen: at once for a signed-in
// traveller, else behind the login screen, which hands the waiting fill-in screen back to the
// screen that asked once the login succeeds. Both ends live here so that the two screens that
// book a special fare cannot drift apart.
#include <any>
#include <memory>

namespace ui {
class ViewController;
}

class MyNavigationViewController;
class OrderInfoViewController;
class LoginViewCallbackDelegate;

namespace specialgate {

// `delegate` is `screen` itself; `backController`, when given, is handed to the login screen.
void openFillIn(MyNavigationViewController& screen, const std::shared_ptr<LoginViewCallbackDelegate>& delegate,
                const std::shared_ptr<OrderInfoViewController>& fillIn,
                const std::shared_ptr<ui::ViewController>& backController);
// The fill-in screen a login callback carries, set for one adult; null for anything else.
std::shared_ptr<OrderInfoViewController> fillInFromLogin(const std::any& object);

} // namespace specialgate
