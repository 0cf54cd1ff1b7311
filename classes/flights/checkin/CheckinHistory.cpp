#include "classes/flights/checkin/CheckinHistory.h"

#include "classes/common/CacheUtil.h"

std::vector<BoardSubmitArg> CheckinHistory::load() {
    std::vector<BoardSubmitArg> out;
    const auto stored = CacheUtil::selectData(kName, CacheUtil::kArray, false);
    const auto* list = stored && stored->value() ? stored->value()->array() : nullptr;
    if (!list) return out;
    for (const auto& record : *list)
        if (record.dictionary()) out.push_back(BoardSubmitArg::initWithCoder(record));
    return out;
}

bool CheckinHistory::save(const std::vector<BoardSubmitArg>& history) {
    foundation::Value::Array list;
    list.reserve(history.size());
    for (const auto& b : history) list.push_back(b.encodeWithCoder());
    return CacheUtil::saveData(CacheObject(foundation::Value(std::move(list))), kName, CacheUtil::kArray, false);
}
