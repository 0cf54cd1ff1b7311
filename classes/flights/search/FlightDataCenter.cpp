#include "classes/flights/search/FlightDataCenter.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "classes/common/InternationalUtil.h"
#include "classes/common/NamedException.h"

namespace {
std::mutex& searchMutex() {
    static std::mutex m;
    return m;
}
FlightDataCenter::LinkSearch& linkSearch() {
    static FlightDataCenter::LinkSearch search;
    return search;
}

std::string text(const nlohmann::json& dic, const char* key) {
    auto it = dic.find(key);
    return it != dic.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}
} // namespace

void FlightDataCenter::setLinkSearch(LinkSearch search) {
    std::lock_guard lock(searchMutex());
    linkSearch() = std::move(search);
}

nlohmann::json FlightDataCenter::queryForJump(const nlohmann::json& dic) {
    if (!dic.is_object()) return nullptr;
    const std::string goDate = text(dic, "GoDateForJump");
    std::string from = text(dic, "FromCityForJump");
    const std::string to = text(dic, "ToCityForJump");
    if (goDate.empty() || from.empty() || to.empty()) return nullptr;
    // Pudong is searched as the city of Shanghai.
    if (upper(from) == "PVG") from = "SHA";
    const std::string backDate = text(dic, "BackDateForJump");
    return {{"fromCity", from},      {"toCity", to},
            {"goDate", goDate},      {"backDate", backDate},
            {"cabinClass", "2"},     {"queryType", 0},
            {"tripType", backDate.empty() ? "OW" : "RT"}};
}

nlohmann::json FlightDataCenter::getFlightInfoForJump(const nlohmann::json& dic) {
    nlohmann::json query = queryForJump(dic);
    if (query.is_null()) return nullptr;
    LinkSearch search;
    {
        std::lock_guard lock(searchMutex());
        search = linkSearch();
    }
    if (!search)
        throw NamedException("RemoteAccessException", localized("trip_flights_controller_05010", "航班查询失败!"));
    nlohmann::json found = search(query);
    const nlohmann::json flights = found.is_object() ? found.value("Flights", nlohmann::json::array()) : nlohmann::json();
    if (!flights.is_array() || flights.empty())
        throw NamedException("RemoteAccessException",
                             localized("trip_flights_controller_010032", "未查询到相应航班信息，请更改日期重新查询！"));
    nlohmann::json answer = {{"FlightProviderJump", flights}, {"FlightArgJumpKey", query}};
    if (auto it = found.find("MinCabins"); it != found.end() && it->is_array() && !it->empty())
        answer["MinCabinsForJump"] = *it;
    for (const char* key : {"FromCityNameForJump", "ToCityNameForJump"})
        if (const std::string name = text(dic, key); !name.empty()) answer[key] = name;
    return answer;
}
