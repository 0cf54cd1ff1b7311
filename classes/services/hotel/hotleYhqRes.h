#pragma once
// One page of the user's hotel coupons, with one process-wide instance. No reply fills it yet:
// the coupon screens of the hotel site show the coupons themselves.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

class hotleYhqRes {
public:
    static std::shared_ptr<hotleYhqRes> getInstance();

    std::string pageIndex, pageSize, totalPage, totalRecord, ifSuccess, errCode;
    nlohmann::json detaliList = nlohmann::json::array();
};
