/*
 * Holds the latest system parameter for the whole process; the mutex lets a reader see the four
 * texts of one set together.
 */
#include "classes/account/coupon/SysParm.h"

#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<SysParmRes> sysParmResHolder;
}

std::shared_ptr<SysParmRes> SysParmRes::getInstance() { return sysParmResHolder.get(); }

SysParm SysParmRes::snapshot() const {
    std::lock_guard lock(mutex_);
    return value_;
}

void SysParmRes::set(SysParm value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
}
