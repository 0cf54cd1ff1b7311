#pragma once
// The login gate of the screens that need a signed-in traveller: the caller's navigation stack
// receives the target when a traveller is signed in, otherwise the login screen, which carries
// the target and calls the caller back with it after a successful login. A target that cannot
// be made, or a caller without a navigation stack, is said in an alert. Main thread only.
#include <functional>
#include <memory>

namespace ui {
class ViewController;
}
class LoginViewController;

class LoginGate {
public:
    using Caller = std::shared_ptr<ui::ViewController>;
    using Target = std::shared_ptr<ui::ViewController>;

    // `signedIn` dresses the target before it goes to a signed-in traveller, `signedOut` the
    // login screen that holds it otherwise.
    static void open(const Caller& caller, const std::function<Target()>& makeTarget,
                     const std::function<void(ui::ViewController&)>& signedIn = {},
                     const std::function<void(LoginViewController&)>& signedOut = {});

    // Makes a fresh screen of that nib, dressed before the gate sees it.
    template <class Screen>
    static std::function<Target()> make(const char* nib, std::function<void(Screen&)> dress = {}) {
        return [nib, dress] {
            auto screen = std::make_shared<Screen>(nib);
            if (dress) dress(*screen);
            return screen;
        };
    }
};
