/*
 * Keeps one record of the latest coupon query behind a mutex. GetCouponData writes the status
 * first and the list only once the reply is accepted, so after a refusal the record holds the new
 * status beside the earlier list.
 */
#include "classes/account/coupon/CouponRes.h"

#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<CouponRes> couponResHolder;
}

std::shared_ptr<CouponRes> CouponRes::getInstance() { return couponResHolder.get(); }

CouponResult CouponRes::snapshot() const {
    std::lock_guard lock(mutex_);
    return result_;
}

void CouponRes::setStatus(std::string ifSuccess, std::string errCode, long long numSum, std::string totalRecord) {
    std::lock_guard lock(mutex_);
    result_.ifSuccess = std::move(ifSuccess);
    result_.errCode = std::move(errCode);
    result_.numSum = numSum;
    result_.totalRecord = std::move(totalRecord);
}

void CouponRes::setList(std::vector<CouponData> list) {
    std::lock_guard lock(mutex_);
    result_.YouhuiquanInfoList = std::move(list);
}
