/*
 * Serves mobile check-in on the fake host from tickets held per user. The list shows a user's
 * tickets that are still open; the two check-in routes open enciphered fields by trying the known
 * key pairs in turn, find the ticket, refuse it when the flight has left or check-in has closed,
 * and otherwise answer with links to a boarding pass page. A reply queued through failNext takes
 * the place of a route's own answer, and lastOpened shows what a check-in request contained.
 * Tickets, opened fields and unread messages share one mutex.
 */
#include "hostsim/protocol/CheckInRoutes.h"

#include <chrono>
#include <regex>

#include "hostsim/FakeHost.h"
#include "hostsim/FormCodec.h"
#include "hostsim/Request.h"
#include "hostsim/protocol/HostProtocol.h"
#include "hostsim/sample/SampleLocale.h"
#include "hostsim/sample/SampleTimetable.h"

namespace hostsim {

namespace {
using nlohmann::json;

// Each of these texts is given in simplified Chinese, traditional Chinese, English and Japanese,
// in that order, which is the order the language index counts in.
constexpr HostText kCheckInLoginFirst = {"请先登录", "請先登入", "Please sign in first", "ログインしてください"};
constexpr HostText kCheckInNoTicket = {"未查询到可办理值机的客票", "未查詢到可辦理值機的客票",
                                       "No ticket found that can be checked in", "チェックインできる航空券が見つかりません"};
constexpr HostText kCheckInDeparted = {"该航班已起飞，无法办理值机", "該航班已起飛，無法辦理值機",
                                       "This flight has left; it can no longer be checked in",
                                       "この便はすでに出発したため、チェックインできません"};
// The 45 minutes named in every language repeat kCheckInCloses, so the text and the constant must
// change together.
constexpr HostText kCheckInClosed = {"该航班值机已截止（起飞前45分钟停止办理）", "該航班值機已截止（起飛前45分鐘停止辦理）",
                                     "Check-in for this flight has closed (it closes 45 minutes before departure)",
                                     "この便のチェックインは締め切りました（出発の45分前に締め切ります）"};
constexpr HostText kCheckInShareWords = {"我已通过岚羽航空手机客户端办理值机，这是我的电子登机牌",
                                         "我已透過嵐羽航空手機客戶端辦理值機，這是我的電子登機牌",
                                         "I checked in with the Lanyu Airlines app: here is my boarding pass",
                                         "嵐羽航空アプリでチェックインしました。搭乗券はこちら"};
constexpr HostText kCheckInKnowTitle = {"手机办理乘机手续须知", "手機辦理乘機手續須知", "Mobile check-in notice",
                                        "モバイルチェックインのご案内"};
constexpr HostText kCheckInBaggageTitle = {"旅客行李携带物品须知", "旅客行李攜帶物品須知", "Baggage notice",
                                           "手荷物のご案内"};

json checkInRefusal(const Request& r, const HostText& text) {
    return {{"ifSuccess", "N"}, {"description", hostText(r, text)}};
}

// A missing key and a value that is not text both read as empty, so such a field compares equal to
// an empty one.
std::string checkInText(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Empty text, text without a leading number and a number too large for int all give the fallback.
// Trailing characters are ignored, so "12abc" reads as 12.
int checkInNumber(const std::string& text, int fallback) {
    try {
        return text.empty() ? fallback : std::stoi(text);
    } catch (...) {
        return fallback;
    }
}

// The airline closes check-in 45 minutes before departure.
constexpr std::chrono::minutes kCheckInCloses{45};

// A ticket's departure, its date and its "HH:mm" (the time of "flyDateCHN").
std::pair<std::string, std::string> checkInDeparture(const json& ticket) {
    // From "2030-01-05 08:30" the part after the last space, "08:30", is the time; the date itself
    // comes from flightDate. Without a space the time is empty.
    const std::string at = checkInText(ticket, "flyDateCHN");
    const auto space = at.rfind(' ');
    return {checkInText(ticket, "flightDate"), space == std::string::npos ? std::string() : at.substr(space + 1)};
}

// For a departure at 08:30 check-in ends at 07:45. The list uses this test alone, while the
// check-in routes go through checkInRefusalOf to get a reason as well.
bool checkInOpen(const json& ticket) {
    const auto [date, time] = checkInDeparture(ticket);
    return !sampleLeavesWithin(date, time, kCheckInCloses);
}

// The refusal of a ticket whose flight has left or whose check-in has closed; nothing while open.
std::optional<json> checkInRefusalOf(const Request& r, const json& ticket) {
    const auto [date, time] = checkInDeparture(ticket);
    // Departure is asked first, so that a flight already gone is reported as gone and not as
    // merely closed.
    if (sampleHasLeft(date, time)) return checkInRefusal(r, kCheckInDeparted);
    if (!checkInOpen(ticket)) return checkInRefusal(r, kCheckInClosed);
    return std::nullopt;
}

// The title serves both as the page title and as the heading; the body must already be markup.
std::string checkInHtml(const std::string& title, const std::string& body) {
    return "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><h1>" + title + "</h1>" + body +
           "</body></html>";
}
} // namespace

// The pairs are fetched through the function at each request, so pairs issued after construction
// are tried too.
CheckInHost::CheckInHost(CipherKeys keys, PairsOf pairsOf) : cipher_(std::move(keys)), pairsOf_(std::move(pairsOf)) {}

// Tickets may also be filed under an empty user id. The list refuses an empty id, so those are
// reached only through the searches of findTicket.
void CheckInHost::addTicket(const std::string& userId, json ticket) {
    std::lock_guard lock(mutex_);
    tickets_[userId].push_back(std::move(ticket));
}

// Taken up by the list, the two check-ins and push; the boarding pass and notice pages do not ask
// for queued replies.
void CheckInHost::failNext(const std::string& path, Reply reply) { faults_.push(path, std::move(reply)); }

// Only the two check-in routes record fields. A path with nothing recorded gives an empty object,
// so a caller can read keys without testing for null.
json CheckInHost::lastOpened(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = opened_.find(path);
    return it == opened_.end() ? json::object() : it->second;
}

void CheckInHost::setUnreadMessages(json list) {
    std::lock_guard lock(mutex_);
    unread_ = std::move(list);
}

// The pair's first text goes to the cipher as it stands. An empty result means this pair does not
// fit, and the callers go on to the next.
std::optional<std::string> CheckInHost::open(const std::string& text, const KeyPair& pair) const {
    return cipher_.decryptMessage(text, pair.first);
}

// The match function runs while the mutex is held, so it must not call a method that locks it. The
// ticket is returned as a copy and stays usable after the lock is gone; the first match wins,
// across all users.
std::optional<json> CheckInHost::findTicket(const std::function<bool(const json&)>& match) const {
    std::lock_guard lock(mutex_);
    for (const auto& [user, list] : tickets_)
        for (const auto& t : list)
            if (match(t)) return t;
    return std::nullopt;
}

Reply CheckInHost::passReply(const Request& r, const json& ticket) const {
    // The links are built on the Host header, so they lead back to the address the client itself
    // used.
    const std::string base = "http://" + r.header("Host") + "/";
    // The order head id is what identifies the pass: boardingPass reads it back from the "no"
    // parameter of this link and searches by it.
    const std::string no = checkInText(ticket, "orderHeadId");
    // The page speaks the language the check-in was asked in.
    const std::string page = base + kBoardingPassPath + "?no=" + no + sampleLangQuery(r.field("lang"));
    // The reply has the form of a list but always holds the one ticket checked in. The
    // originDateYYMMDD field takes flightDate just as the ticket stores it.
    return Reply::json({{"ifSuccess", "Y"},
                        {"description", ""},
                        {"checkInInfoList",
                         json::array({{{"familyName", checkInText(ticket, "familyName")},
                                       {"originDateYYMMDD", checkInText(ticket, "flightDate")},
                                       {"destCity", checkInText(ticket, "destCityName")},
                                       {"originCity", checkInText(ticket, "oriCityName")},
                                       {"picUrl", base + "hostsim/images/boarding.png"},
                                       {"shareShortUrl", base + "bp/" + no},
                                       {"shareLongUrl", page},
                                       {"shareWords", hostText(r, kCheckInShareWords)}}})}});
}

Reply CheckInHost::list(const Request& r) {
    if (auto fault = faults_.take(kListPath)) return *fault;
    const std::string userId = r.field("userId");
    if (userId.empty()) return Reply::json(checkInRefusal(r, kCheckInLoginFirst));
    // Size and page are raised to at least 1, so the first index below cannot be negative. The
    // defaults are five rows and page one.
    const int size = std::max(1, checkInNumber(r.field("pageRange"), 5));
    const int page = std::max(1, checkInNumber(r.field("pageNo"), 1));
    const auto pairs = pairsOf_();
    const std::string replyText = pairs.empty() ? std::string() : pairs.front().second;
    std::vector<json> all;
    {
        // The open tickets are copied under the lock and enciphered after it is released.
        // Filtering comes before paging, so page numbers count open tickets only.
        std::lock_guard lock(mutex_);
        if (auto it = tickets_.find(userId); it != tickets_.end())
            for (const auto& t : it->second)
                if (checkInOpen(t)) all.push_back(t);
    }
    json rows = json::array();
    // Page 2 of size 5 covers indexes 5 to 9; with seven open tickets the loop stops after index 6
    // and gives two rows. A page past the end is a success with an empty list.
    for (int i = (page - 1) * size; i < page * size && i < static_cast<int>(all.size()); ++i) {
        json row = all[static_cast<std::size_t>(i)];
        // The row is a copy, so the stored ticket keeps its plain card number, which
        // noLoginCheckIn compares against.
        row["cardNo"] = cipher_.encryptMessage(checkInText(row, "cardNo"), replyText);
        row["url"] = "";
        rows.push_back(std::move(row));
    }
    return Reply::json({{"ifSuccess", "Y"}, {"description", ""}, {"list", rows}});
}

// The head id arrives enciphered and the order number plain; both must belong to the same ticket.
// A pair that opens the text without leading to a ticket does not end the search, and the next
// pair is tried.
Reply CheckInHost::loginCheckIn(const Request& r) {
    const std::string headId = r.field("orderHeadId");
    std::optional<json> ticket;
    for (const auto& pair : pairsOf_()) {
        auto plain = open(headId, pair);
        if (!plain) continue;
        ticket = findTicket([&](const json& t) {
            return checkInText(t, "orderHeadId") == *plain && checkInText(t, "orderNo") == r.field("orderNo");
        });
        if (ticket) {
            // findTicket has already released the mutex, so it can be taken again here. The fields
            // are recorded only when a ticket was found.
            std::lock_guard lock(mutex_);
            opened_[kLoginCheckInPath] = {{"orderHeadId", *plain}, {"orderNo", r.field("orderNo")}};
            break;
        }
    }
    // The queued reply is taken after the recording, so lastOpened shows what the client sent even
    // when the answer is a planned failure.
    if (auto fault = faults_.take(kLoginCheckInPath)) return *fault;
    if (!ticket) return Reply::json(checkInRefusal(r, kCheckInNoTicket));
    if (auto refused = checkInRefusalOf(r, *ticket)) return Reply::json(*refused);
    return passReply(r, *ticket);
}

Reply CheckInHost::noLoginCheckIn(const Request& r) {
    // Built once at the first call and shared by later ones, as compiling a regular expression is
    // costly. The match must cover the whole text, so "2030-01-05" passes and "2030-1-5" does not.
    static const std::regex day(R"(\d{4}-\d{2}-\d{2})");
    json fields;
    for (const auto& pair : pairsOf_()) {
        auto date = open(r.field("flightDate"), pair);
        // The date decides which pair the client used: a wrong pair that still yields some text is
        // turned away by the date pattern. The remaining fields are then opened with that same
        // pair.
        if (!date || !std::regex_match(*date, day)) continue;
        fields = {{"flightDate", *date}};
        // A field that does not open becomes empty text, which fails the comparison with any
        // ticket that has a value there.
        for (const char* key : {"flightNo", "familyName", "cardNo"}) fields[key] = open(r.field(key), pair).value_or("");
        break;
    }
    {
        std::lock_guard lock(mutex_);
        // When no pair fits, an empty object replaces the earlier record, so lastOpened never
        // shows fields of a previous request here.
        opened_[kNoLoginCheckInPath] = fields.is_null() ? json::object() : fields;
    }
    if (auto fault = faults_.take(kNoLoginCheckInPath)) return *fault;
    if (fields.is_null()) return Reply::json(checkInRefusal(r, kCheckInNoTicket));
    // All four fields must equal the ticket's text exactly, including upper and lower case.
    auto ticket = findTicket([&](const json& t) {
        for (const char* key : {"flightNo", "flightDate", "familyName", "cardNo"})
            if (checkInText(t, key) != checkInText(fields, key)) return false;
        return true;
    });
    if (!ticket) return Reply::json(checkInRefusal(r, kCheckInNoTicket));
    if (auto refused = checkInRefusalOf(r, *ticket)) return Reply::json(*refused);
    return passReply(r, *ticket);
}

Reply CheckInHost::boardingPass(const Request& r) {
    // A link without "no" is searched as empty text; an id that no ticket has gives a 404 instead
    // of a page.
    const std::string no = r.query.count("no") ? r.query.at("no") : std::string();
    auto ticket = findTicket([&](const json& t) { return checkInText(t, "orderHeadId") == no; });
    if (!ticket) return Reply::status(404);
    const std::string body = "<p>" + checkInText(*ticket, "familyName") + "</p><p>" + checkInText(*ticket, "flightNo") + " " +
                             checkInText(*ticket, "flightDate") + "</p><p>" + checkInText(*ticket, "oriCityName") + " → " +
                             checkInText(*ticket, "destCityName") + "</p><p>" + checkInText(*ticket, "seatNo") + "</p>";
    return Reply::text(200, checkInHtml(hostText(r, "电子登机牌"), body), {{"Content-Type", "text/html; charset=utf-8"}});
}

Reply CheckInHost::notice(const Request& r) {
    const std::string action = r.query.count("action") ? r.query.at("action") : std::string();
    // The language travels in the "type" parameter on this page, and simplified Chinese stands in
    // when it is missing.
    const std::string lang = r.query.count("type") ? r.query.at("type") : std::string("zh_CN");
    // The two action names are compared exactly as spelled here; altering a spelling would turn
    // that page into a 404 for the client asking for it.
    const HostText* title = action == "liaojieChekIn" ? &kCheckInKnowTitle : action == "saveChekIn" ? &kCheckInBaggageTitle : nullptr;
    if (!title) return Reply::status(404);
    const std::string text = (*title)[sampleLanguageIndex(lang)];
    return Reply::text(200, checkInHtml(text, "<p lang=\"" + lang + "\"></p>"), {{"Content-Type", "text/html; charset=utf-8"}});
}

Reply CheckInHost::push(const Request& r) {
    // The queued reply comes before the method is looked at, so it answers whichever push call
    // arrives next.
    if (auto fault = faults_.take(kPushPath)) return *fault;
    const std::string method = r.query.count("method") ? r.query.at("method") : std::string();
    // The device token is acknowledged but not kept.
    if (method == "saveDeviceToken") return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}});
    if (method == "recordReadNotificationInfo") {
        std::lock_guard lock(mutex_);
        // The list is copied into the reply and left in place, so repeated calls give the same
        // messages until setUnreadMessages replaces them.
        return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}, {"unReadMsgList", unread_}});
    }
    return Reply::status(404);
}

namespace {
// Shared by both forms of installCheckIn. Each handler holds a shared pointer, so the object lives
// as long as the host keeps its routes, even if the caller drops the result.
std::shared_ptr<CheckInHost> checkInRoutes(FakeHost& host, std::shared_ptr<CheckInHost> ch) {
    host.route(CheckInHost::kListPath, [ch](const Request& r) { return ch->list(r); });
    host.route(CheckInHost::kLoginCheckInPath, [ch](const Request& r) { return ch->loginCheckIn(r); });
    host.route(CheckInHost::kNoLoginCheckInPath, [ch](const Request& r) { return ch->noLoginCheckIn(r); });
    host.route("GET", CheckInHost::kBoardingPassPath, [ch](const Request& r) { return ch->boardingPass(r); });
    host.route("GET", CheckInHost::kNoticePath, [ch](const Request& r) { return ch->notice(r); });
    host.route(CheckInHost::kPushPath, [ch](const Request& r) { return ch->push(r); });
    return ch;
}
} // namespace

std::shared_ptr<CheckInHost> installCheckIn(FakeHost& host, CipherKeys keys, std::shared_ptr<HostProtocol> protocol) {
    // The routes keep pairsOf for as long as they exist, and a shared pointer in it would keep the
    // protocol alive with them.
    std::weak_ptr<HostProtocol> weak = protocol;
    auto pairsOf = [weak]() -> std::deque<CheckInHost::KeyPair> {
        auto p = weak.lock();
        // Once the protocol is gone there are no pairs to try, and both check-in routes answer
        // that no ticket was found.
        return p ? p->issuedPairs() : std::deque<CheckInHost::KeyPair>{};
    };
    return checkInRoutes(host, std::make_shared<CheckInHost>(std::move(keys), pairsOf));
}

std::shared_ptr<CheckInHost> installCheckIn(FakeHost& host, CipherKeys keys, CheckInHost::KeyPair pair) {
    // The pair is copied into the function, so the caller's own need not outlive this call.
    auto pairsOf = [pair]() { return std::deque<CheckInHost::KeyPair>{pair}; };
    return checkInRoutes(host, std::make_shared<CheckInHost>(std::move(keys), pairsOf));
}

// Files a spread of tickets for one user and, apart from them, one evening flight for check-in
// without signing in. Calling it again adds a second set, as addTicket only appends.
void fillSampleTickets(CheckInHost& ch, const std::string& userId) {
    struct Row {
        const char* name;
        const char* no;
        const char* from;
        const char* to;
        // Days after the day of filling. The smallest is 1, so each of these flights is still open
        // for check-in when the tickets are filed.
        int days;
        const char* time;
        const char* card;
        const char* cardType;
        const char* cardTypeId;
        const char* seat;
    };
    static const Row rows[] = {
        {"张晓岚", "LY1001", "上海", "北京", 1, "08:30", "110101198805200024", "身份证", "1", "12A"},
        {"张晓岚", "LY1102", "北京", "广州", 2, "10:05", "110101198805200024", "身份证", "1", "18C"},
        {"李云飞", "LY1203", "广州", "成都", 2, "13:40", "E12345678", "护照", "2", "23F"},
        {"张晓岚", "LY1304", "成都", "上海", 3, "16:15", "110101198805200024", "身份证", "1", "7B"},
        {"王小雨", "LY1405", "上海", "深圳", 4, "19:20", "310101199002020046", "身份证", "1", "31D"},
        {"张晓岚", "LY1506", "深圳", "北京", 5, "07:55", "110101198805200024", "身份证", "1", "4A"},
    };
    const std::string today = sampleToday();
    int n = 0;
    for (const auto& row : rows) {
        const std::string date = sampleAddDays(today, row.days);
        // The counter is raised before use, so the first row gets 880101 and order number
        // "LY6000880101", and the sixth gets 880106.
        const std::string id = std::to_string(880100 + ++n);
        ch.addTicket(userId, {{"familyName", row.name},   {"flightNo", row.no},         {"flightDate", date},
                              {"oriCityName", row.from},  {"destCityName", row.to},     {"cardType", row.cardType},
                              {"cardTypeId", row.cardTypeId}, {"cardNo", row.card},     {"flyDateCHN", date + " " + row.time},
                              {"orderHeadId", id},        {"orderNo", "LY6000" + id},   {"seatNo", row.seat}});
    }
    // The ticket checked in signed out flies every evening at 21:30 Beijing time: a phone's today,
    // in whatever zone it keeps, is Beijing's yesterday, today or tomorrow (also after the host
    // passes midnight). Its check-in on the phone's today may have closed; the phone's tomorrow
    // is always open.
    for (int day = -1; day <= 2; ++day) {
        const std::string date = sampleAddDays(today, day);
        // With day running from -1 to 2 the ids are 880199 to 880202, clear of the range used
        // above, so a head id points to one ticket of this set.
        const std::string id = std::to_string(880200 + day);
        // Filed under the empty user id, so these never appear in a list, but noLoginCheckIn finds
        // them by flight number, date, name and card number.
        ch.addTicket("", {{"familyName", "林海"},    {"flightNo", "LY1234"},   {"flightDate", date},
                          {"oriCityName", "上海"},   {"destCityName", "北京"}, {"cardType", "护照"},
                          {"cardTypeId", "2"},       {"cardNo", "G12345678"},  {"flyDateCHN", date + " 21:30"},
                          {"orderHeadId", id},       {"orderNo", "LY6000" + id}, {"seatNo", "16K"}});
    }
}

} // namespace hostsim
