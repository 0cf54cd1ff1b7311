#pragma once
// The waybill of one application as submitted, with its status history in reply order. The
// waybill number is not part of it: the screens take it from the chosen list entry.
#include <string>
#include <vector>

#include "classes/express/ExpressStatus.h"

struct ExpressDetails {
    std::string usersId;
    std::string flightsDate;
    std::string originCode;
    std::string destCode;
    std::string goodsName;
    std::string estimateWeight;
    std::string goodsIntroduction;
    std::string recipientName;
    std::string recipientCodeType;
    std::string recipientCodeNo;
    std::string recipientPhoneNo;
    std::string senderName;
    std::string senderPhoneNo;
    std::string orderExpressDate;
    std::vector<ExpressStatus> statusRecordList;
};
