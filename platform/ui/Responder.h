#pragma once
// The base of views and view controllers: touch events travel up the responder chain, and one
// responder at a time is first responder (the text input the keyboard types into).
#include <memory>

#include "platform/ui/Touch.h"

namespace ui {

class Responder : public std::enable_shared_from_this<Responder> {
public:
    virtual ~Responder();

    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

    // The defaults pass the event on to the next responder.
    virtual void touchesBegan(const Touches& touches);
    virtual void touchesMoved(const Touches& touches);
    virtual void touchesEnded(const Touches& touches);
    virtual void touchesCancelled(const Touches& touches);

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;

    static std::shared_ptr<Responder> firstResponder();
    // True while the first responder is resigning only because another takes its place (the
    // keyboard stays up).
    static bool isHandingOver();
    static void resetFirstResponder(); // between tests

protected:
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}
    // Resigns without asking canResignFirstResponder (endEditing with force).
    void forceResign();

    template <class T>
    std::shared_ptr<T> selfAs() {
        return std::static_pointer_cast<T>(shared_from_this());
    }
    template <class T>
    std::shared_ptr<const T> selfAs() const {
        return std::static_pointer_cast<const T>(shared_from_this());
    }
};

} // namespace ui
