#pragma once
// The login gate's callback: a screen that opened the login screen in place of a screen that
// needs a signed-in traveller hears here, on the main thread, that the login succeeded.
#include <any>

class LoginViewCallbackDelegate {
public:
    virtual ~LoginViewCallbackDelegate() = default;
    // `object` is what the opener handed the login screen, unchanged (usually the screen to open).
    virtual void callbackLoginInSuccess(const std::any& object) { (void)object; }
    // A delegate that does not take the callback answers false: the login screen then pops its
    // navigation stack to the root instead.
    virtual bool respondsToCallbackLoginInSuccess() const { return true; }
};
