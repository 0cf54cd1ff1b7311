#pragma once
// The one process-wide result of the hotel order list and cancel replies. Every list reply
// replaces `dataList`, so a caller copies the rows it keeps before its next request.
#include <memory>
#include <string>
#include <vector>

#include "classes/services/hotel/HotelOrderListAgument.h"

class HotelListResult {
public:
    static std::shared_ptr<HotelListResult> getInstance();

    std::string orderId, resvDate, orderStatus, reservationId;
    std::string statusCode, errorDescription;
    std::string pageNo, pageRange, totalPage, totalRecord;
    std::vector<HotelOrderListAgument> dataList;
};
