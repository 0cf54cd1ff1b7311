#include "classes/flights/checkin/CheckinHistory.h"

#include <algorithm>

#include "classes/common/CacheUtil.h"

std::vector<BoardSubmitArg> CheckinHistory::load() {
    std::vector<BoardSubmitArg> out;
    const auto list = CacheUtil::selectLeadingItems(kName, kMaxRecords, false);
    if (!list) return out;
    for (const auto& record : *list)
        if (record.dictionary()) out.push_back(BoardSubmitArg::initWithCoder(record));
    return out;
}

bool CheckinHistory::save(const std::vector<BoardSubmitArg>& history) {
    foundation::Value::Array list;
    const std::size_t kept = std::min(history.size(), kMaxRecords);
    list.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) list.push_back(history[i].encodeWithCoder());
    return CacheUtil::saveData(CacheObject(foundation::Value(std::move(list))), kName, CacheUtil::kArray, false);
}
