#pragma once
// One coupon as the coupon query lists it, and also that query's argument (`viewNo`). Every
// field is text. Fields the reply fills "as received" stay unset when the reply lacks them, and
// the display fields stay unset when they cannot be derived; screens show an unset value as the
// platform's format shows nothing: "(null)".
#include <optional>
#include <string>

struct CouponData {
    std::string statusStr;
    std::string viewNo;
    std::optional<std::string> ID;
    std::string BATCH_ID;
    std::string COMP_ID;
    std::string MCLS_ID;
    std::string QUAN_MONEY;
    std::string VALID_DATE;
    std::optional<std::string> VALID_DATENAME;
    std::optional<std::string> USED_MONEY;
    std::string INVALID_MONEY;
    std::string STATUS;
    std::optional<std::string> STATUSNAME;
    std::string UNUSE_MONEY;
    std::optional<std::string> REQ_TIME;
    std::optional<std::string> ATV_TIME;
    std::string APP_RANGE;
    std::optional<std::string> APP_RANGENAME;
    std::string pageIndex;
    std::string pageSize;

    // What "%@" prints for a value: the text, or "(null)" when there is none.
    static std::string shown(const std::optional<std::string>& value) { return value.value_or("(null)"); }
};
