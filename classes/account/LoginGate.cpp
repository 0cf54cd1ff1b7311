/*
 * Makes the target before looking at the caller's stack or the session, so a standard exception
 * from any of these steps ends in the same alert.
 */
#include "classes/account/LoginGate.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "classes/account/LoginViewController.h"
#include "classes/account/User.h"
#include "classes/common/Notify.h"
#include "platform/ui/NavigationController.h"

void LoginGate::open(const Caller& caller, const std::function<Target()>& makeTarget,
                     const std::function<void(ui::ViewController&)>& signedIn,
                     const std::function<void(LoginViewController&)>& signedOut) {
    // Declared outside the try so that the handler can still reach a target that was already
    // pushed.
    Target target;
    try {
        target = makeTarget();
        auto nav = caller ? caller->navigationController() : nullptr;
        if (!nav) throw std::runtime_error("no navigation stack to open the screen on");
        if (User::sharedInstance()->isLoggedIn()) {
            if (signedIn) signedIn(*target);
            nav->push(target, true);
            return;
        }
        auto login = std::make_shared<LoginViewController>("LoginViewController");
        if (signedOut) signedOut(*login);
        // A caller that is no LoginViewCallbackDelegate casts to null, and the login then ends by
        // popping to the root.
        login->setLoginViewCallbackDelegate(std::dynamic_pointer_cast<LoginViewCallbackDelegate>(caller));
        login->setObject(target);
        nav->push(login, true);
    } catch (const std::exception& e) {
        Notify::showAlertDialog({}, std::string(e.what()));
        // When makeTarget threw, target is still null and nothing is popped.
        if (auto holder = target ? target->navigationController() : nullptr) holder->pop(true);
    }
}
