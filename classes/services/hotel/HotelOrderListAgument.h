#pragma once
// The argument of the hotel order requests (page number and size for the list, reservation id
// and marketing channel for the detail and cancel) and, filled from a list reply, one row of the
// hotel order list. All fields are texts as the hotel site sends them.
#include <string>

struct HotelOrderListAgument {
    std::string pageNo, pageSize;
    std::string reservationId, marketingChannel;

    std::string showNo; // 1-based position within its reply
    std::string orderId, orderStatus, resvDate, hotelNmae, orderamout;
};
