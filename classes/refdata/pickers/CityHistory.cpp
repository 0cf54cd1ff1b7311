/*
 * Keeps a short most-recent-first city list per area, side and language by reading the whole
 * stored list, changing it and writing it back under the same key.
 */
#include "classes/refdata/pickers/CityHistory.h"

#include <algorithm>

#include "classes/common/InternationalUtil.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/UserDefaults.h"

// For area "GN", the From side and language "zh-Hans" this gives
// "GNFromCityHistoryRecords_zh-Hans".
std::string CityHistory::key(const std::string& areaName, Side side) {
    return areaName + (side == Side::From ? "FromCityHistoryRecords" : "ToCityHistoryRecords") + "_" +
           InternationalUtil::userLanguage();
}

CityList CityHistory::read(const std::string& areaName, Side side) {
    const auto stored = foundation::UserDefaults::standard().objectForKey(key(areaName, side));
    if (!stored.is_string()) return {};
    auto root = foundation::KeyedArchiver::unarchiveObjectWithData(stored.get<std::string>());
    CityList out;
    if (!root || !root->array()) return out;
    // An item that can't be decoded is skipped, and the rest of the list is kept in order.
    for (const auto& item : *root->array())
        if (auto c = DestCity::decode(item)) out.emplace_back(std::move(*c));
    return out;
}

void CityHistory::record(const DestCity& city, Side side) {
    if (city.areaName.empty()) return;
    CityList list = read(city.areaName, side);
    // Removed before the insert, so a repeated city moves to the front: A, B, C with C recorded
    // again becomes C, A, B. A sixth code pushes out the oldest.
    std::erase_if(list, [&](const DestCity& c) { return c.threeCode == city.threeCode; });
    list.emplace(list.begin(), city);
    if (list.size() > kLimit) list.erase(list.begin() + kLimit, list.end());
    foundation::Value::Array archive;
    for (const DestCity& c : list) archive.push_back(c.encode());
    foundation::UserDefaults::standard().setString(foundation::KeyedArchiver::archivedData(archive),
                                                   key(city.areaName, side));
}
