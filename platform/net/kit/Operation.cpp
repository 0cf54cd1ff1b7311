/*
 * Holds state and cancellation as atomics and tells one observer of each actual change, on the
 * thread that made it.
 */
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
    auto shared = observer ? std::make_shared<const Observer>(std::move(observer)) : nullptr;
    std::lock_guard lock(observerMutex_);
    observer_ = std::move(shared);
}

void Operation::notifyObserver() {
    std::shared_ptr<const Observer> observer;
    {
        // The copied pointer keeps the function alive if setObserver() replaces it during the
        // call, which runs unlocked.
        std::lock_guard lock(observerMutex_);
        observer = observer_;
    }
    if (observer) (*observer)(*this);
}

} // namespace net::kit
