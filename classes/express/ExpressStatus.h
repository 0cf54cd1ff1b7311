#pragma once
// One entry of a waybill's status history; statusId "2" marks a failed application.
#include <string>

struct ExpressStatus {
    std::string statusDate;
    std::string status;
    std::string statusId;
    std::string reason;
};
