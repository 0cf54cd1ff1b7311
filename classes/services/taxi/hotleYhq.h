#pragma once
// The booking and paging fields of the taxi requests as one plain record, for whoever builds
// such a request from parts.
#include <string>

struct hotleYhq {
    std::string deviceId, bookId, name, phoneNo, addressFrom, addressTo, flag, flagName, orderDate, reserveDate,
        orderNo, isAirPort, pageIndex, pageSize;
};
