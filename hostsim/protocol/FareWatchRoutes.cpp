/*
 * Keeps each user's fare watches and serves listing, adding, changing and deleting them from form
 * fields. The four public handlers go through answer, which takes the lock, hands out a scripted
 * reply if one is queued, refuses a request without a user and then runs the matching do method.
 * Those methods and find thus run with the lock held and take none themselves. Adding and updating
 * share readWatch and badWatch, so both apply the same checks.
 */
#include "hostsim/protocol/FareWatchRoutes.h"

#include <algorithm>

#include "hostsim/FakeHost.h"
#include "hostsim/Request.h"
#include "hostsim/protocol/AccountRoutes.h"
#include "hostsim/sample/RouteNetwork.h"
#include "hostsim/sample/SampleLocale.h"
#include "hostsim/sample/SampleTimetable.h"

namespace hostsim {

namespace {
using nlohmann::json;

constexpr HostText kWatchNotSignedIn = {"用户未登录", "用戶未登錄", "Please sign in first", "ログインしてください"};
constexpr HostText kWatchIncomplete = {"预约信息不完整", "預約信息不完整", "The watch is incomplete", "予約情報が不完全です"};
constexpr HostText kWatchTooMany = {"最多只能添加10个预约", "最多只能添加10個預約", "At most 10 fare watches",
                               "予約は最大10件です"};
constexpr HostText kWatchUnknown = {"该预约不存在", "該預約不存在", "No such fare watch", "その予約はありません"};
constexpr HostText kWatchBadPrice = {"预约价格不正确", "預約價格不正確", "The price cap is not valid", "予約価格が正しくありません"};
constexpr HostText kWatchBadPhone = {"短信通知的手机号码格式不正确", "短信通知的手機號碼格式不正確",
                                     "The mobile number for text messages is not valid", "SMS通知の携帯番号が正しくありません"};

Reply fareWatchJson(const json& j) { return Reply::json(j).withHeader("Etag", "200"); }

// What the host refuses in a watch's values (the client checks neither), or nothing.
const HostText* badWatch(const Request& r, const json& entry) {
    // readWatch stores 0 for a price it cannot parse, so such text is refused here along with zero
    // and negative prices. The entry must have been filled by it first.
    if (entry["topPrice"].get<int>() <= 0) return &kWatchBadPrice;
    // The number matters only when text messages are switched on; otherwise anything passes, even
    // an empty one.
    if (r.field("isMessage") == "1" && !isPhoneNumber(r.field("mobile"))) return &kWatchBadPhone;
    return nullptr;
}
Reply watchRefused(const Request& r, const HostText& text) {
    return fareWatchJson({{"ifSuccess", "N"}, {"errMsg", hostText(r, text)}});
}

// The fields of a watch, each of which the client must send (an empty text is allowed).
const char* const kWatchFieldNames[] = {"fromCityCode", "fromCityName", "toCityCode",  "toCityName",   "channelId",
                                    "codeType",     "appntChannelType", "topPrice", "ismicroMessage", "microMessage",
                                    "isMail",       "email",        "isMessage",  "mobile",       "isProgram",
                                    "deviceId",     "notifyTimeSegmeng", "earliestDate", "latestDate"};

// One object per way switched on with "1", in this fixed order. "isMessage" and "isMail" at "1"
// and the rest at "0" give types 1 and 2; none switched on gives an empty array.
json watchInformList(const Request& r) {
    json ways = json::array();
    auto way = [&](const char* flag, int type, const std::string& account) {
        if (r.field(flag) == "1") ways.push_back({{"INFORM_TYPE", type}, {"INFROM_ACCOUNT", account}});
    };
    way("isMessage", 1, r.field("mobile"));
    way("isMail", 2, r.field("email"));
    way("ismicroMessage", 4, r.field("microMessage"));
    way("isProgram", 5, FareWatchHost::kProgramPrefix + r.field("deviceId"));
    return ways;
}
} // namespace

// Skips the checks and the limit of doAdd, so a caller can store entries doAdd would refuse. An id
// in the entry is overwritten, a status is kept.
int FareWatchHost::addWatch(const std::string& userId, json entry) {
    std::lock_guard lock(mutex_);
    const int id = nextId_++;
    entry["bookId"] = id;
    if (!entry.contains("mainStatus")) entry["mainStatus"] = 0;
    watches_[userId].push_back(std::move(entry));
    return id;
}

std::vector<json> FareWatchHost::watches(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    auto it = watches_.find(userId);
    return it == watches_.end() ? std::vector<json>{} : it->second;
}

// Ids are unique across users, so at most one watch changes; an unknown id changes nothing.
void FareWatchHost::setStatus(int bookId, int status) {
    std::lock_guard lock(mutex_);
    for (auto& [user, list] : watches_)
        for (auto& w : list)
            if (w["bookId"] == bookId) w["mainStatus"] = status;
}

void FareWatchHost::failNext(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    faults_[path].push_back(std::move(reply));
}

// The pointer leads into the user's vector, so it holds only until a watch is added or removed
// there. Ids are compared as text: "7" finds watch 7, "07" does not.
json* FareWatchHost::find(const std::string& userId, const std::string& bookId) {
    auto it = watches_.find(userId);
    if (it == watches_.end()) return nullptr;
    for (auto& w : it->second)
        if (std::to_string(w["bookId"].get<int>()) == bookId) return &w;
    return nullptr;
}

Reply FareWatchHost::answer(const std::string& path, const Request& r, Reply (FareWatchHost::*work)(const Request&)) {
    std::lock_guard lock(mutex_);
    // Scripted replies come before the user check, so a request without "userId" uses one up too.
    if (auto it = faults_.find(path); it != faults_.end() && !it->second.empty()) {
        Reply reply = std::move(it->second.front());
        it->second.pop_front();
        return reply;
    }
    if (r.field("userId").empty()) return watchRefused(r, kWatchNotSignedIn);
    return (this->*work)(r);
}

Reply FareWatchHost::list(const Request& r) { return answer(kListPath, r, &FareWatchHost::doList); }
Reply FareWatchHost::add(const Request& r) { return answer(kAddPath, r, &FareWatchHost::doAdd); }
Reply FareWatchHost::update(const Request& r) { return answer(kUpdatePath, r, &FareWatchHost::doUpdate); }
Reply FareWatchHost::remove(const Request& r) { return answer(kDeletePath, r, &FareWatchHost::doRemove); }

Reply FareWatchHost::doList(const Request& r) {
    const auto& mine = watches_[r.field("userId")];
    int page = 1, size = 5;
    try {
        // Both numbers must parse or the request is refused; values below 1 count as 1.
        page = std::max(1, std::stoi(r.field("pageNo")));
        size = std::max(1, std::stoi(r.field("pageRange")));
    } catch (...) {
        return watchRefused(r, kWatchIncomplete);
    }
    // Newest first.
    json list = json::array();
    const int total = static_cast<int>(mine.size());
    for (int i = (page - 1) * size; i < std::min(total, page * size); ++i) {
        // Counts back from the end: with 7 watches, page 2 of size 5 takes i = 5 and 6, which are
        // mine[1] and mine[0]. The watch is copied, so renaming the cities below leaves the stored
        // one alone.
        json w = mine[total - 1 - i];
        // A city of the route network, named as the network names it in some language, reads in
        // the request's language.
        for (const std::string side : {"fromCity", "toCity"}) {
            // Read before the loop, so each comparison uses the stored name. A name equal to the
            // code, or one the network does not know for it, stays as it is.
            const std::string code = w.value(side + "Code", ""), name = w.value(side + "Name", "");
            for (const char* lang : {"zh_CN", "zh_HK", "en_US", "ja_JP"})
                if (code != name && sampleCityName(code, lang) == name) w[side + "Name"] = sampleCityName(code, r.field("lang"));
        }
        list.push_back(std::move(w));
    }
    return fareWatchJson({{"ifSuccess", "Y"}, {"numSum", total}, {"tktAppointInfoList", std::move(list)}});
}

// Returns the first field that was not sent, with the entry left untouched, or an empty text on
// success. The caller still has to set "bookId" and "mainStatus".
std::string FareWatchHost::readWatch(const Request& r, json& entry) const {
    for (const char* name : kWatchFieldNames)
        if (!r.form.count(name)) return name;
    entry = {{"fromCityCode", r.field("fromCityCode")}, {"fromCityName", r.field("fromCityName")},
             {"toCityCode", r.field("toCityCode")},     {"toCityName", r.field("toCityName")},
             {"earliestDate", r.field("earliestDate")}, {"latestDate", r.field("latestDate")},
             {"notifyTimeSegmeng", r.field("notifyTimeSegmeng")},
             {"createTime", sampleToday()},         {"beginDate", r.field("earliestDate")},
             {"informInfoList", watchInformList(r)}};
    try {
        entry["topPrice"] = std::stoi(r.field("topPrice"));
    } catch (...) {
        entry["topPrice"] = 0;
    }
    return {};
}

Reply FareWatchHost::doAdd(const Request& r) {
    json entry;
    if (!readWatch(r, entry).empty() || r.field("channelId") != "2") return watchRefused(r, kWatchIncomplete);
    if (const HostText* bad = badWatch(r, entry)) return watchRefused(r, *bad);
    auto& mine = watches_[r.field("userId")];
    // Count and insertion happen under one lock, so two adds at once cannot both take the last
    // place.
    if (static_cast<int>(mine.size()) >= kLimit) return watchRefused(r, kWatchTooMany);
    entry["bookId"] = nextId_++;
    entry["mainStatus"] = 0;
    mine.push_back(std::move(entry));
    return fareWatchJson({{"ifSuccess", "Y"}});
}

Reply FareWatchHost::doUpdate(const Request& r) {
    json entry;
    if (!readWatch(r, entry).empty() || r.field("channelId") != "2") return watchRefused(r, kWatchIncomplete);
    if (const HostText* bad = badWatch(r, entry)) return watchRefused(r, *bad);
    json* watch = find(r.field("userId"), r.field("bookId"));
    if (!watch) return watchRefused(r, kWatchUnknown);
    // The new entry replaces the old one whole, so what must survive is copied first: the id and
    // the creation day, which readWatch had set to today. The status goes back to 0, and the watch
    // keeps its place in the list.
    entry["bookId"] = (*watch)["bookId"];
    entry["mainStatus"] = 0;
    entry["createTime"] = (*watch)["createTime"];
    *watch = std::move(entry);
    return fareWatchJson({{"ifSuccess", "Y"}});
}

Reply FareWatchHost::doRemove(const Request& r) {
    auto& mine = watches_[r.field("userId")];
    const std::string id = r.field("bookId");
    auto it = std::find_if(mine.begin(), mine.end(),
                           [&](const json& w) { return std::to_string(w["bookId"].get<int>()) == id; });
    if (id.empty() || it == mine.end()) return watchRefused(r, kWatchUnknown);
    // The freed id is not given out again, as nextId_ only counts up.
    mine.erase(it);
    return fareWatchJson({{"ifSuccess", "Y"}});
}

// The handlers share ownership of the FareWatchHost, so it lives as long as the routes even if the
// caller drops the returned pointer.
std::shared_ptr<FareWatchHost> installFareWatch(FakeHost& host) {
    auto fw = std::make_shared<FareWatchHost>();
    host.route(FareWatchHost::kListPath, [fw](const Request& r) { return fw->list(r); });
    host.route(FareWatchHost::kAddPath, [fw](const Request& r) { return fw->add(r); });
    host.route(FareWatchHost::kUpdatePath, [fw](const Request& r) { return fw->update(r); });
    host.route(FareWatchHost::kDeletePath, [fw](const Request& r) { return fw->remove(r); });
    return fw;
}

} // namespace hostsim
