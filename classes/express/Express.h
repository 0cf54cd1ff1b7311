#pragma once
// One application as the list of applications shows it; built by the express request layer
// from a list reply and only read afterwards.
#include <string>

struct Express {
    std::string expressNo;
    std::string status;
    std::string orderExpressDate;
    std::string goodsName;
    std::string recipientName;
};
