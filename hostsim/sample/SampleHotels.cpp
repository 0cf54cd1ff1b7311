/*
 * Holds the fixed hotel list, finds hotels and rooms by id, and counts the nights of a stay from
 * its two date texts.
 */
#include "hostsim/sample/SampleHotels.h"

#include <cctype>
#include <chrono>
#include <optional>

namespace hostsim {

namespace {
// Checks the shape and the digits before std::stoi, which would throw on other text; ok() then
// refuses days the calendar lacks, such as "2025-02-30".
std::optional<std::chrono::sys_days> hotelDay(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year{std::stoi(text.substr(0, 4))},
                                          std::chrono::month{static_cast<unsigned>(std::stoi(text.substr(5, 2)))},
                                          std::chrono::day{static_cast<unsigned>(std::stoi(text.substr(8, 2)))}};
    if (!ymd.ok()) return std::nullopt;
    return std::chrono::sys_days(ymd);
}
} // namespace

// Built on the first call and kept for the whole run, so pointers that sampleHotel and sampleRoom
// give into it stay valid.
const std::vector<SampleHotel>& sampleHotels() {
    static const std::vector<SampleHotel> hotels = {
        {"HT01", "蓝屿大酒店", "4.5", "北京市朝阳区机场南路8号", "010-64568888", "116.5912", "40.0713",
         {{"1", "标准大床房", 398}, {"2", "高级双床房", 458}}},
        {"HT02", "空港快捷酒店", "2", "北京市顺义区天竺路16号", "010-64579090", "116.5863", "40.0628",
         {{"1", "经济大床房", 219}}},
    };
    return hotels;
}

const SampleHotel* sampleHotel(const std::string& hotelId) {
    for (const auto& h : sampleHotels())
        if (h.id == hotelId) return &h;
    return nullptr;
}

const SampleRoom* sampleRoom(const SampleHotel& hotel, const std::string& roomId) {
    for (const auto& r : hotel.rooms)
        if (r.id == roomId) return &r;
    return nullptr;
}

int sampleStayNights(const std::string& checkIn, const std::string& checkOut) {
    // Both texts become calendar days, so a stay may cross a month: 2025-03-30 to 2025-04-02 is 3
    // nights.
    const auto in = hotelDay(checkIn), out = hotelDay(checkOut);
    if (!in || !out || *out <= *in) return 0;
    return static_cast<int>((*out - *in).count());
}

} // namespace hostsim
