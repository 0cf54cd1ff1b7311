#pragma once
// The one shared instance of a class, created on first use from any thread and dropped by
// reset() (sign-out, a restarted process). A holder is a namespace-scope object of the class's
// source file; it enrolls in the process state, under the type it holds, so that a restart can
// be simulated without a reset on the class itself.
#include <memory>
#include <mutex>
#include <typeinfo>
#include <utility>

#include "classes/common/ProcessState.h"

template <typename T>
class SharedInstance {
public:
    SharedInstance() { ProcessState::enroll(typeid(T), [this] { reset(); }, this); }
    ~SharedInstance() { ProcessState::withdraw(this); }
    SharedInstance(const SharedInstance&) = delete;
    SharedInstance& operator=(const SharedInstance&) = delete;

    std::shared_ptr<T> get() {
        return get([] { return std::make_shared<T>(); });
    }
    // `make` runs once per creation, under the holder's lock: it must not ask for this instance.
    template <typename Make>
    std::shared_ptr<T> get(Make&& make) {
        std::lock_guard lock(mutex_);
        if (!instance_) instance_ = std::forward<Make>(make)();
        return instance_;
    }
    void reset() {
        std::shared_ptr<T> gone;
        std::lock_guard lock(mutex_);
        gone.swap(instance_); // released after the lock, so its destructor may use the holder
    }

private:
    std::mutex mutex_;
    std::shared_ptr<T> instance_;
};
