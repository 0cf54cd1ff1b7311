/*
 * Answers the taxi requests of the fake host from state kept in one TaxiHost. installTaxi
 * registers a route for each path, and a request on it goes through serve, which hands out a
 * queued reply if one waits for that path and otherwise calls the handler. book and fillSample
 * store through addBooking, list pages over the copy that bookings returns, and cancel changes the
 * stored entry in place. The mutex is not recursive, so a method that holds it must not call one
 * that takes it.
 */
#include "hostsim/protocol/TaxiRoutes.h"

#include <algorithm>
#include <cstdio>

#include "hostsim/FakeHost.h"
#include "hostsim/Request.h"
#include "hostsim/sample/SampleTimetable.h"

namespace hostsim {
namespace {
using nlohmann::json;

struct TaxiPlace {
    const char* city;
    const char* name;
};
// What the place search knows; each name carries its city, so that forward geocoding places it.
constexpr TaxiPlace kTaxiPlaces[] = {
    {"北京市", "首都国际机场T3航站楼"}, {"北京市", "首都国际机场T2航站楼"}, {"北京市", "大兴国际机场"},
    {"北京市", "北京南站"},             {"上海市", "虹桥国际机场T2航站楼"}, {"上海市", "浦东国际机场T1航站楼"},
};

// The size test comes first, so phone[0] is read only when there are eleven bytes.
bool taxiPhoneMalformed(const std::string& phone) {
    return phone.size() != 11 || phone[0] != '1' || phone.find_first_not_of("0123456789") != std::string::npos;
}

// Comparing sizes first keeps the subtraction from wrapping around when s is shorter than tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A pick-up ("yyyy-MM-dd HH:mm[:ss]") at or before this minute on the host's clock; a car
// cannot be sent into the past.
bool taxiPickUpPassed(const std::string& at) {
    // "2030-05-01 08:30:00" is split into "2030-05-01" and "08:30", so the seconds do not count.
    // Text that is too short or has no space at index 10 is taken as not passed.
    return at.size() >= 16 && at[10] == ' ' && sampleHasLeft(at.substr(0, 10), at.substr(11, 5));
}

constexpr const char* kPickUpPassedText = "用车时间已过，请重新选择用车时间";

int taxiNumber(const std::string& text, int fallback) {
    // At most six digits keep std::stoi within int, so it cannot throw. Signs, blanks and longer
    // numbers yield the fallback.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return fallback;
    return std::stoi(text);
}
} // namespace

// Takes the lock itself, so callers must not hold it. The returned copy already carries the id and
// order number, which book reads from it.
json TaxiHost::addBooking(const std::string& userId, json booking, const std::string& bookedOn) {
    std::lock_guard lock(mutex_);
    // One counter serves all users, so an id belongs to one booking on the whole host.
    const int n = nextId_++;
    // The day it was booked ("yyyy-MM-dd"), then a serial.
    const std::string day = bookedOn.size() == 10 ? bookedOn : sampleToday();
    char serial[16];
    std::snprintf(serial, sizeof serial, "%02d", n);
    booking["id"] = std::to_string(1000 + n);
    // With n = 7 and the day "2030-05-01" the id is "1007" and the order number "TX2030050107".
    // From n = 100 on the serial simply grows to three digits.
    booking["orderNo"] = "TX" + day.substr(0, 4) + day.substr(5, 2) + day.substr(8, 2) + serial;
    booking["userId"] = userId;
    // These defaults apply only when the caller left the keys out.
    if (!booking.contains("cityID")) booking["cityID"] = "1";
    if (!booking.contains("sendCompany")) booking["sendCompany"] = "岚航约车";
    bookings_[userId].push_back(booking);
    return booking;
}

std::vector<json> TaxiHost::bookings(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    // find, unlike operator[], works on a const map and adds no entry for an unknown user.
    auto it = bookings_.find(userId);
    if (it == bookings_.end()) return {};
    // Stored oldest first, so the reversed range gives newest first. It is copied under the lock,
    // and the caller can then page through it without holding it.
    return {it->second.rbegin(), it->second.rend()};
}

void TaxiHost::fillSample(const std::string& userId) {
    // Oldest booking first, each booked a few days before its pick-up; the pick-ups of those
    // taken, failed and otherwise ended lie behind, the rest ahead.
    struct Sample {
        const char* flag;
        int booked, pickUp; // days from today on the host's clock
    };
    // The booked offsets rise from -32 to -1, because addBooking appends and bookings takes
    // insertion order for age. {"2", -8, 3} was booked eight days ago for a pick-up in three days.
    const Sample samples[] = {{"5", -32, -30}, {"3", -26, -25}, {"6", -21, -20}, {"2", -8, 3}, {"4", -6, 6},
                              {"1", -4, 1},    {"0", -3, 2},    {"1", -2, 4},    {"0", -1, 5}};
    const std::string today = sampleToday();
    for (const auto& s : samples) {
        const std::string at = sampleAddDays(today, s.pickUp) + " 08:30:00";
        // No lock is held here, since addBooking locks for each entry.
        addBooking(userId,
                   {{"addressFrom", "北京市东城区东长安街"}, {"addressTo", "北京市首都国际机场T3航站楼"},
                    {"flag", s.flag}, {"fromLatitude", "39.908700"}, {"fromLongitude", "116.397500"},
                    {"name", "张晓岚"}, {"orderDate", at}, {"phoneNo", "13800138000"}, {"reserveDate", at}},
                   sampleAddDays(today, s.booked));
    }
}

void TaxiHost::failNext(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    faults_[path].push_back(std::move(reply));
}

Reply TaxiHost::serve(const std::string& path, Reply (TaxiHost::*answer)(const Request&), const Request& r) {
    {
        // The lock ends with this block, before the handler runs. The handlers lock the same mutex
        // again and would deadlock otherwise.
        std::lock_guard lock(mutex_);
        auto it = faults_.find(path);
        if (it != faults_.end() && !it->second.empty()) {
            Reply reply = std::move(it->second.front());
            it->second.pop_front();
            // A queued reply replaces the handler altogether, so a booking or cancellation
            // answered this way changes nothing in the state.
            return reply;
        }
    }
    return (this->*answer)(r);
}

Reply TaxiHost::code(const Request& r) {
    const std::string phone = r.field("phoneNo");
    // A refused number leaves here before codes_ is touched, so a code sent to it earlier stays
    // valid.
    if (taxiPhoneMalformed(phone)) return Reply::json({{"ifSuccess", "N"}, {"errCode", "ERR990-1002"}});
    if (endsWith(phone, "1005")) return Reply::json({{"ifSuccess", "N"}, {"errCode", "ERR990-1005"}});
    if (endsWith(phone, "1006")) return Reply::json({{"ifSuccess", "N"}, {"errCode", "ERR990-1006"}});
    std::lock_guard lock(mutex_);
    codes_[phone] = kSampleSmsCode;
    return Reply::json({{"ifSuccess", "Y"}});
}

Reply TaxiHost::check(const Request& r) {
    std::lock_guard lock(mutex_);
    auto it = codes_.find(r.field("phoneNo"));
    // Right only if a code was sent to this number and the typed one is equal and not empty. The
    // code is not used up, so the same check succeeds again.
    const bool right = it != codes_.end() && !r.field("validateCode").empty() && it->second == r.field("validateCode");
    return Reply::json({{"ifSuccess", right ? "Y" : "N"}});
}

Reply TaxiHost::book(const Request& r) {
    const std::string user = r.field("userId");
    // These fields are tested before the user, so a request lacking both a name and a userId gets
    // "ERR996-1001".
    for (const char* key : {"phoneNo", "name", "addressFrom", "addressTo", "reserveDate"})
        if (r.field(key).empty()) return Reply::json({{"ifSuccess", "N"}, {"errCode", "ERR996-1001"}});
    if (user.empty()) return Reply::json({{"ifSuccess", "N"}, {"errCode", "ERR996-1002"}});
    if (taxiPickUpPassed(r.field("reserveDate")))
        return Reply::json({{"ifSuccess", "N"}, {"errCode", TaxiHost::kPickUpPassedCode}, {"errMsg", kPickUpPassedText}});
    // The booking starts as "0", a state that cancel accepts. With no booking day passed on,
    // addBooking numbers it by today.
    const json booking = addBooking(user, {{"addressFrom", r.field("addressFrom")}, {"addressTo", r.field("addressTo")},
                                           {"flag", "0"}, {"fromLatitude", r.field("fromLatitude")},
                                           {"fromLongitude", r.field("fromLongitude")}, {"name", r.field("name")},
                                           {"orderDate", r.field("reserveDate")}, {"phoneNo", r.field("phoneNo")},
                                           {"reserveDate", r.field("reserveDate")}});
    return Reply::json({{"ifSuccess", "Y"}, {"orderNo", booking["orderNo"]}});
}

Reply TaxiHost::list(const Request& r) {
    const auto all = bookings(r.field("userId"));
    // Missing, unreadable or zero values end up as at least 1, so the subtraction below cannot go
    // negative.
    const int index = std::max(1, taxiNumber(r.field("pageIndex"), 1));
    const int size = std::max(1, taxiNumber(r.field("pageSize"), 8));
    json page = json::array();
    // With nine bookings, page 2 of size 8 starts at i = 8 and holds one entry. A page past the
    // end is an empty list, while totalRecord still counts all nine. Casting before the
    // multiplication keeps large values out of int arithmetic.
    for (std::size_t i = static_cast<std::size_t>(index - 1) * static_cast<std::size_t>(size);
         i < all.size() && page.size() < static_cast<std::size_t>(size); ++i)
        page.push_back(all[i]);
    return Reply::json({{"detaliList", page}, {"totalRecord", std::to_string(all.size())}});
}

Reply TaxiHost::promotions(const Request&) {
    std::lock_guard lock(mutex_);
    // promotions_ is null until set, which selects the samples below. An empty array counts as set
    // and is sent as it is, so a test can show that there are none.
    if (promotions_.is_array()) return Reply::json(promotions_);
    return Reply::json(json::array({{{"paraVallue", "北京市首都国际机场T3航站楼"}, {"reMark", "送机立减10元"}},
                                    {{"paraVallue", "北京市大兴国际机场"}, {"reMark", "首单送20元话费"}}}));
}

Reply TaxiHost::cancel(const Request& r) {
    const std::string user = r.field("userId"), id = r.field("id");
    std::lock_guard lock(mutex_);
    // Iterates by reference so that the new flag lands in the stored booking. An unknown user
    // gains an empty entry here, which bookings reports just like no entry.
    for (auto& b : bookings_[user]) {
        if (b.value("id", "") != id) continue;
        const std::string flag = b.value("flag", "");
        // A second cancel of the same booking finds "4" and is refused here.
        if (flag != "0" && flag != "1") return Reply::json({{"ifSuccess", "N"}, {"errCode", "ERR996-1007"}});
        b["flag"] = "4";
        return Reply::json({{"ifSuccess", "Y"}});
    }
    return Reply::json({{"ifSuccess", "N"}, {"errCode", "ERR996-1008"}});
}

Reply TaxiHost::search(const Request& r) {
    const std::string query = r.field("query");
    json result = json::array();
    for (const auto& p : kTaxiPlaces) {
        // Matching against city and name joined lets a query run across both, such as "北京市大兴". An
        // empty query is excluded because find would match it everywhere.
        const std::string whole = std::string(p.city) + p.name;
        if (!query.empty() && whole.find(query) != std::string::npos)
            result.push_back({{"city", p.city}, {"name", p.name}});
    }
    if (result.empty()) return Reply::json({{"status", 1}, {"message", "no result"}, {"result", json::array()}});
    return Reply::json({{"status", 0}, {"message", "ok"}, {"result", result}});
}

std::shared_ptr<TaxiHost> installTaxi(FakeHost& host) {
    auto taxi = std::make_shared<TaxiHost>();
    const std::pair<const char*, Reply (TaxiHost::*)(const Request&)> routes[] = {
        {TaxiHost::kCodePath, &TaxiHost::code},     {TaxiHost::kCheckPath, &TaxiHost::check},
        {TaxiHost::kBookPath, &TaxiHost::book},     {TaxiHost::kListPath, &TaxiHost::list},
        {TaxiHost::kPromotionsPath, &TaxiHost::promotions}, {TaxiHost::kCancelPath, &TaxiHost::cancel},
        {TaxiHost::kSearchPath, &TaxiHost::search},
    };
    // The routes keep the taxi state alive as long as the host serves them.
    for (const auto& [path, answer] : routes) {
        // The same string registers the route and looks up faults_, so failNext must be given
        // exactly this path.
        const std::string key = path;
        // The init-capture copies the member pointer, as a structured binding cannot be captured
        // by name before C++20.
        host.route(key, [taxi, key, answer = answer](const Request& r) { return taxi->serve(key, answer, r); });
    }
    return taxi;
}

std::shared_ptr<TaxiHost> installSampleTaxi(FakeHost& host, const std::string& userId) {
    auto taxi = installTaxi(host);
    taxi->fillSample(userId);
    return taxi;
}

} // namespace hostsim
