/*
 * Answers parcel requests along one shared path: admit opens the envelope, hands out a scripted
 * reply if one waits, checks the user, and otherwise returns the fields with the pair that opened
 * them. order, list and detail work on those fields and seal their answer with the same pair. The
 * stored applications, scripted replies and counters sit behind one non-recursive mutex, so a
 * method releases it before calling another that locks. The install functions at the end supply
 * the key pairs and bind the routes.
 */
#include "hostsim/protocol/ExpressRoutes.h"

#include <chrono>
#include <cstdio>

#include "hostsim/FakeHost.h"
#include "hostsim/Request.h"
#include "hostsim/protocol/HostProtocol.h"
#include "hostsim/sample/SampleLocale.h"
#include "hostsim/sample/SampleTimetable.h"

namespace hostsim {

namespace {
using nlohmann::json;

json expressRefusal(const char* text) { return {{"ifSuccess", "N"}, {"description", text}}; }

// A missing key and a value that is not a string both read as empty. A numeric "userId" therefore
// counts as none, and admit refuses it.
std::string expressText(const json& fields, const char* key) {
    auto it = fields.find(key);
    return it != fields.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// std::stoi throws on text that starts with no number or overflows int, and both give the
// fallback. Trailing characters are ignored: "12x" reads as 12.
int expressNumber(const std::string& text, int fallback) {
    try {
        return text.empty() ? fallback : std::stoi(text);
    } catch (...) {
        return fallback;
    }
}

// "yyyy-MM-dd HH:mm" on the airline's clock (Beijing time), as its orders are stamped.
std::string expressNow() { return sampleClockText(sampleAirlineNow()).substr(0, 16); }
} // namespace

ExpressHost::ExpressHost(CipherKeys keys, PairsOf pairsOf) : cipher_(std::move(keys)), pairsOf_(std::move(pairsOf)) {}

void ExpressHost::addApplication(const std::string& userId, json entry, json waybill) {
    std::lock_guard lock(mutex_);
    applications_[userId].push_back({{"entry", std::move(entry)}, {"waybill", std::move(waybill)}});
}

std::vector<json> ExpressHost::applications(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    std::vector<json> out;
    auto it = applications_.find(userId);
    if (it != applications_.end())
        for (auto a = it->second.rbegin(); a != it->second.rend(); ++a) out.push_back((*a)["entry"]);
    return out;
}

// Overrides the count for every later list call of this user, not just the next.
void ExpressHost::setReportedTotal(const std::string& userId, int total) {
    std::lock_guard lock(mutex_);
    reportedTotals_[userId] = total;
}

void ExpressHost::failNext(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    faults_[path].push_back(std::move(reply));
}

void ExpressHost::answerNext(const std::string& path, json reply) {
    std::lock_guard lock(mutex_);
    answers_[path].push_back(std::move(reply));
}

json ExpressHost::lastOpened(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = opened_.find(path);
    return it == opened_.end() ? json::object() : it->second;
}

std::optional<ExpressHost::Opened> ExpressHost::open(const Request& r, const std::string& path) {
    const std::string data = r.field("data");
    for (const auto& pair : pairsOf_()) {
        auto plain = cipher_.decryptMessage(data, pair.first);
        if (!plain) continue;
        // Parsing with exceptions off turns bad text into a discarded value, so a pair that yields
        // anything but a JSON object is passed over and the next one tried.
        json fields = json::parse(*plain, nullptr, false);
        if (fields.is_discarded() || !fields.is_object()) continue;
        std::lock_guard lock(mutex_);
        // Recorded before admit looks at scripted replies and the user, so lastOpened also shows
        // requests that were refused.
        opened_[path] = fields;
        return Opened{std::move(fields), pair};
    }
    return std::nullopt;
}

// The pair's first text opens requests and its second seals replies. Refusals go out with status
// 200 too and show only in the body.
Reply ExpressHost::sealed(const KeyPair& pair, const json& reply) const {
    Reply out = Reply::text(200, cipher_.encryptMessage(reply.dump(), pair.second));
    out.headers.emplace_back("Etag", "200"); // nothing of a parcel is kept on the device
    return out;
}

// A raw reply from failNext goes ahead of an object from answerNext on the same path, whatever
// order they were queued in.
std::optional<Reply> ExpressHost::takeFault(const std::string& path, const KeyPair& pair) {
    std::lock_guard lock(mutex_);
    if (auto it = faults_.find(path); it != faults_.end() && !it->second.empty()) {
        Reply r = std::move(it->second.front());
        it->second.pop_front();
        return r;
    }
    if (auto it = answers_.find(path); it != answers_.end() && !it->second.empty()) {
        json answer = std::move(it->second.front());
        it->second.pop_front();
        // Called with the lock held, which works only because sealed takes no lock.
        return sealed(pair, answer);
    }
    return std::nullopt;
}

namespace {
// What a host answers to an envelope it cannot open: plain text the client cannot decipher.
Reply expressUnopened() { return Reply::text(200, "{\"ifSuccess\":\"N\",\"description\":\"data\"}"); }
} // namespace

std::variant<Reply, ExpressHost::Opened> ExpressHost::admit(const Request& r, const std::string& path) {
    auto opened = open(r, path);
    if (!opened) return expressUnopened();
    // Comes after open, so a request no pair opens leaves the scripted replies queued. It comes
    // before the user check, so a request with a wrong user still takes one.
    if (auto fault = takeFault(path, opened->pair)) return *fault;
    const std::string userId = expressText(opened->fields, "userId");
    if (userId.empty() || expressText(opened->fields, "usersId") != userId)
        return sealed(opened->pair, expressRefusal(kExpressUserRefusedText));
    return std::move(*opened);
}

Reply ExpressHost::order(const Request& r) {
    auto opened = admit(r, kOrderPath);
    if (auto* answer = std::get_if<Reply>(&opened)) return *answer;
    const Opened& o = std::get<Opened>(opened);
    const json& f = o.fields;
    const std::string userId = expressText(f, "userId");
    const std::string date = expressNow();
    std::string no;
    {
        // The lock covers only the counter: addApplication below locks the same mutex and would
        // deadlock inside this block.
        std::lock_guard lock(mutex_);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d", nextNo_++);
        // "2024-03-05 14:20" with counter 7 gives "E202403050007". The counter does not restart
        // with a new day, and past 9999 it takes five digits.
        no = "E" + date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2) + buf;
    }
    json waybill = json::object();
    // A field that was not sent is stored as an empty text instead of failing the order.
    for (const char* key : {"usersId", "flightsDate", "originCode", "destCode", "goodsName", "estimateWeight",
                            "goodsIntroduction", "recipientName", "recipientCodeType", "recipientCodeNo",
                            "recipientPhoneNo", "senderName", "senderPhoneNo"})
        waybill[key] = expressText(f, key);
    waybill["orderExpressDate"] = date;
    waybill["statusRecordList"] = json::array({{{"statusDate", date}, {"status", "申请已提交，等待审核"},
                                                {"statusId", "0"}, {"reason", ""}}});
    addApplication(userId,
                   {{"expressNo", no}, {"status", "待审核"}, {"orderExpressDate", date},
                    {"goodsName", expressText(f, "goodsName")}, {"recipientName", expressText(f, "recipientName")}},
                   std::move(waybill));
    return sealed(o.pair, {{"ifSuccess", "Y"}, {"expressNo", no}});
}

Reply ExpressHost::list(const Request& r) {
    auto opened = admit(r, kListPath);
    if (auto* answer = std::get_if<Reply>(&opened)) return *answer;
    const Opened& o = std::get<Opened>(opened);
    const json& f = o.fields;
    const std::string userId = expressText(f, "userId");
    const int size = std::max(1, expressNumber(expressText(f, "pageSize"), 5));
    const int index = std::max(1, expressNumber(expressText(f, "pageIndex"), 1));
    // A copy, taken before the block below because applications locks the mutex itself.
    const auto all = applications(userId);
    int total = static_cast<int>(all.size());
    {
        std::lock_guard lock(mutex_);
        // Only the counts follow the reported total; the loop stays within what is held. With 3
        // applications and a reported 12 at size 5, "totalPage" is 3 and page 2 is empty.
        if (auto it = reportedTotals_.find(userId); it != reportedTotals_.end()) total = it->second;
    }
    json page = json::array();
    const std::string lang = expressText(f, "lang");
    // Page 2 of size 5 covers positions 5 to 9; a page past the end yields an empty "detailList".
    for (int i = (index - 1) * size; i < index * size && i < static_cast<int>(all.size()); ++i) {
        json entry = all[i];
        entry["status"] = hostText(lang, entry.value("status", "")); // in the request's language
        page.push_back(std::move(entry));
    }
    // Rounds up: 11 records at size 5 give 15 / 5 = 3 pages, and no records give 0.
    const int pages = (total + size - 1) / size;
    return sealed(o.pair, {{"ifSuccess", "Y"},
                                 {"pageIndex", std::to_string(index)},
                                 {"pageSize", std::to_string(size)},
                                 {"totalPage", std::to_string(pages)},
                                 {"totalRecord", std::to_string(total)},
                                 {"detailList", page}});
}

Reply ExpressHost::detail(const Request& r) {
    auto opened = admit(r, kDetailPath);
    if (auto* answer = std::get_if<Reply>(&opened)) return *answer;
    const Opened& o = std::get<Opened>(opened);
    const json& f = o.fields;
    const std::string userId = expressText(f, "userId");
    const std::string no = expressText(f, "expressNo");
    // Stands unless a match replaces it. Only this user's applications are searched, so a number
    // that belongs to someone else is answered as unknown.
    json reply = expressRefusal(kExpressUnknownText);
    {
        std::lock_guard lock(mutex_);
        if (auto it = applications_.find(userId); it != applications_.end())
            for (const auto& a : it->second)
                if (a["entry"].value("expressNo", "") == no) {
                    // A copy, so the success mark and the translated steps do not reach the stored
                    // waybill.
                    reply = a["waybill"];
                    reply["ifSuccess"] = "Y";
                    // The history in the request's language.
                    for (auto& step : reply["statusRecordList"])
                        for (const char* key : {"status", "reason"})
                            step[key] = hostText(expressText(f, "lang"), step.value(key, ""));
                }
    }
    return sealed(o.pair, reply);
}

namespace {
// The order, list and detail handlers share ownership of the ExpressHost, so it lives as long as
// its routes.
std::shared_ptr<ExpressHost> expressRoutes(FakeHost& host, std::shared_ptr<ExpressHost> eh) {
    host.route(ExpressHost::kOrderPath, [eh](const Request& r) { return eh->order(r); });
    host.route(ExpressHost::kListPath, [eh](const Request& r) { return eh->list(r); });
    host.route(ExpressHost::kDetailPath, [eh](const Request& r) { return eh->detail(r); });
    host.route("GET", ExpressHost::kTermsPath, [](const Request& r) {
        const std::string lang = r.query.count("lang") ? r.query.at("lang") : std::string("zh_CN");
        return Reply::text(200,
                           "<html><head><title>疾风快递服务条款</title></head><body lang=\"" + lang +
                               "\"><h1>疾风快递服务条款</h1><p>承运物品须符合航空运输的有关规定。</p></body></html>",
                           {{"Content-Type", "text/html; charset=utf-8"}});
    });
    return eh;
}
} // namespace

std::shared_ptr<ExpressHost> installExpress(FakeHost& host, CipherKeys keys, std::shared_ptr<HostProtocol> protocol) {
    // Held weakly, so the routes do not keep the protocol alive. Once it is gone there are no
    // pairs, and each envelope gets the unopened answer.
    std::weak_ptr<HostProtocol> weak = protocol;
    auto pairsOf = [weak]() -> std::deque<ExpressHost::KeyPair> {
        auto p = weak.lock();
        return p ? p->issuedPairs() : std::deque<ExpressHost::KeyPair>{};
    };
    return expressRoutes(host, std::make_shared<ExpressHost>(std::move(keys), pairsOf));
}

std::shared_ptr<ExpressHost> installExpress(FakeHost& host, CipherKeys keys, ExpressHost::KeyPair pair) {
    auto pairsOf = [pair]() { return std::deque<ExpressHost::KeyPair>{pair}; };
    return expressRoutes(host, std::make_shared<ExpressHost>(std::move(keys), pairsOf));
}

} // namespace hostsim
