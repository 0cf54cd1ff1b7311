#pragma once
// One page of the applications; the counters stay text as the host sent them (a counter that
// was no text reads "" and, for paging, 0). Entries are shared so a page fetched again can be
// taken out of the screen's flat list by identity.
#include <memory>
#include <string>
#include <vector>

#include "classes/express/Express.h"

struct ExpressPage {
    std::string pageIndex;
    std::string pageSize;
    std::string totalPage;
    std::string totalRecord;
    std::vector<std::shared_ptr<Express>> detailList;
};
