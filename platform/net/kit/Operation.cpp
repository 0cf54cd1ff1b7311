#include "platform/net/kit/Operation.h"

namespace net::kit {

void Operation::cancel() {
    if (cancelled_.exchange(true)) return;
    notifyObserver();
}

void Operation::setState(State state) {
    if (state_.exchange(state) == state) return;
    notifyObserver();
}

void Operation::setObserver(Observer observer) {
    std::lock_guard lock(observerMutex_);
    observer_ = std::move(observer);
}

void Operation::notifyObserver() {
    Observer observer;
    {
        std::lock_guard lock(observerMutex_);
        observer = observer_;
    }
    if (observer) observer(*this);
}

} // namespace net::kit
