#pragma once
// The result of the latest coupon query, kept process-wide. Queries run on background threads,
// so the record is written and read under its lock, and callers receive a copy of it rather
// than the shared object.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "classes/account/coupon/CouponData.h"

struct CouponResult {
    std::string pageIndex;
    std::string pageSize;
    std::string totalPage;
    std::string totalRecord;
    std::string ifSuccess;
    std::string errCode;
    std::vector<CouponData> YouhuiquanInfoList;
    long long numSum = 0;
};

class CouponRes {
public:
    static std::shared_ptr<CouponRes> getInstance();

    CouponResult snapshot() const;
    // Status fields of a reply; the list is left as it was.
    void setStatus(std::string ifSuccess, std::string errCode, long long numSum, std::string totalRecord);
    void setList(std::vector<CouponData> list);

private:
    mutable std::mutex mutex_;
    CouponResult result_;
};
