/*
 * Keeps each user's saved passengers in memory and serves listing, adding, changing and deleting
 * them, along with the card types and countries their forms offer. A passenger request first uses
 * up a scripted fault, then gets the caller's key pair from pairOf_: request fields open with the
 * pair's first text, and the list is encrypted under its second. Changes also need a login id that
 * matches the user. The stored data is guarded by mutex_, which the small helpers take themselves,
 * so handlers call those before locking. The two installers differ only in where the pair comes
 * from.
 */
#include "hostsim/protocol/PassengerRoutes.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "hostsim/FakeHost.h"
#include "hostsim/Request.h"
#include "hostsim/sample/SampleLocale.h"
#include "hostsim/sample/SampleTimetable.h"
#include "hostsim/protocol/HostProtocol.h"

namespace hostsim {

namespace {
using nlohmann::json;

// The sealed fields of a domestic request. Each must decrypt or the whole request is refused.
// "loginId" and "userCustId" are not copied into the passenger: the first proves the user, the
// second finds the entry to change.
const std::vector<std::string> kPassengerDomesticKeys = {"nameCN", "cardType1", "cardNo1", "birthdate",
                                                         "tel",    "userCustId", "gender", "loginId"};
// The sealed fields of any other type, with the document and names under their own keys, so the
// two kinds do not overwrite one another's meaning.
const std::vector<std::string> kPassengerInternationalKeys = {
    "tel",     "familyNameEN",        "personalNameEN", "gender",     "birthdate", "countryOfIssue2",
    "cardType2", "cardNo2", "passportExpireDate2", "nationality", "userCustId", "loginId"};

// The refusal of adding and changing. Deleting answers in another shape, where "result" is "1" for
// failure and "0" for success.
json passengerRefusal(const char* text) { return {{"ifSuccess", "N"}, {"description", text}}; }
json passengerDeleteRefusal(const char* text) {
    // The text is repeated under both keys.
    return {{"result", "1"}, {"errMsg", text}, {"description", text}};
}

std::string passengerDigits(const std::string& date) {
    std::string out;
    // "1990-05-17" becomes "19900517". A date without padding, such as "1990-5-7", shrinks to six
    // digits, which passengerAge counts as unreadable.
    for (char c : date)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

// Whole years from a "yyyyMMdd" birth date to today (0 when unreadable).
int passengerAge(const std::string& digits) {
    if (digits.size() != 8) return 0;
    // Today on the airline's clock, "yyyy-MM-dd".
    const std::string today = sampleToday();
    // Month and day are compared as one number, so "0311" is 311. The caller passes digits only,
    // so the conversions do not throw.
    const int y = std::stoi(digits.substr(0, 4)), md = std::stoi(digits.substr(4, 4));
    const int todayMd = std::stoi(today.substr(5, 2)) * 100 + std::stoi(today.substr(8, 2));
    int age = std::stoi(today.substr(0, 4)) - y;
    // The birthday is still to come this year. Born 19560311, on 2026-03-10 the difference is 70,
    // but 310 is below 311 and the age is 69.
    if (todayMd < md) --age;
    // A birth date in the future counts as 0.
    return age < 0 ? 0 : age;
}
} // namespace

PassengerHost::PassengerHost(CipherKeys keys, PairOf pairOf) : cipher_(std::move(keys)), pairOf_(std::move(pairOf)) {}

void PassengerHost::addUser(const std::string& userId, const std::string& loginId) {
    std::lock_guard lock(mutex_);
    // One login id per user: adding the user again replaces it.
    users_[userId] = loginId;
}

void PassengerHost::addPassenger(const std::string& userId, json element) {
    std::lock_guard lock(mutex_);
    // An id given by the caller is kept, so a test can name a passenger it will later change or
    // delete. Otherwise the next number of the counter shared with inserted passengers is used.
    if (!element.contains("userCustId")) element["userCustId"] = "UC" + std::to_string(9000 + nextId_++);
    element["usersIdFk"] = userId;
    passengers_[userId].push_back(std::move(element));
}

std::vector<json> PassengerHost::passengers(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    auto it = passengers_.find(userId);
    // Hands out a copy, so the caller can go through it after the lock is released. An unknown
    // user has an empty list.
    return it == passengers_.end() ? std::vector<json>{} : it->second;
}

void PassengerHost::setCardTypes(const std::string& routeAreaFlag, json cardTypes) {
    std::lock_guard lock(mutex_);
    // Replaces the whole list for this flag. The one stored under "011" also serves flags that
    // have no list.
    cardTypes_[routeAreaFlag] = std::move(cardTypes);
}

void PassengerHost::setCountries(json countries) {
    std::lock_guard lock(mutex_);
    countries_ = std::move(countries);
}

void PassengerHost::failNext(const std::string& path, Reply reply) { faults_.push(path, std::move(reply)); }

void PassengerHost::answerListNext(json reply) {
    std::lock_guard lock(mutex_);
    // Replaces only the content of a coming list reply, which is still encrypted as usual, whereas
    // a fault from failNext is sent as it stands. Answers are used up in order, one per list
    // request; a null one counts as none, and the real list is built.
    listAnswers_.push_back(std::move(reply));
}

std::optional<Reply> PassengerHost::takeFault(const std::string& path) { return faults_.take(path); }

bool PassengerHost::userMatches(const std::string& userId, const std::string& loginId) const {
    std::lock_guard lock(mutex_);
    auto it = users_.find(userId);
    // An empty user id is refused even if one was registered.
    return !userId.empty() && it != users_.end() && it->second == loginId;
}

std::optional<std::map<std::string, std::string>> PassengerHost::opened(const Request& r, const KeyPair& pair,
                                                                        const std::vector<std::string>& keys) const {
    std::map<std::string, std::string> out;
    for (const auto& key : keys) {
        // All or nothing: the first field that does not open ends the reading, so no caller works
        // with half a passenger.
        auto plain = cipher_.decryptMessage(r.field(key), pair.first);
        if (!plain) return std::nullopt;
        out[key] = *plain;
    }
    return out;
}

json PassengerHost::elementFrom(const std::map<std::string, std::string>& f, const std::string& type) const {
    auto get = [&](const char* k) {
        auto it = f.find(k);
        return it == f.end() ? std::string() : it->second;
    };
    // Stored as bare digits, the form passengerAge expects. An unreadable date leads to age "0"
    // and "isOld" "0"; the flag turns "1" from 70 on.
    const std::string birth = passengerDigits(get("birthdate"));
    const int age = passengerAge(birth);
    json e = {{"birthdate", birth}, {"tel", get("tel")}, {"gender", get("gender")}, {"passengerType", "1"},
              {"age", std::to_string(age)}, {"isOld", age >= 70 ? "1" : "0"}, {"auditStatus", "-1"},
              {"auditStatusDisplay", ""}};
    // Only type "1" gets a "nameCN", and the list tells the two kinds apart by that field alone.
    // The caller still has to set "userCustId" and "usersIdFk".
    if (type == "1") {
        e["nameCN"] = get("nameCN");
        e["cardType1"] = get("cardType1");
        e["cardNo1"] = get("cardNo1");
    } else {
        for (const char* k : {"familyNameEN", "personalNameEN", "countryOfIssue2", "cardType2", "cardNo2",
                              "passportExpireDate2", "nationality"})
            e[k] = get(k);
    }
    return e;
}

Reply PassengerHost::list(const Request& r) {
    if (auto fault = takeFault(kListPath)) return *fault;
    auto pair = pairOf_(r);
    // Without a pair there is nothing to encrypt a refusal with, so the body is empty.
    if (!pair) return Reply::text(200, "");
    json reply;
    {
        // The inner block ends the lock before passengers() is called below, which takes the same
        // mutex.
        std::lock_guard lock(mutex_);
        if (!listAnswers_.empty()) {
            reply = std::move(listAnswers_.front());
            listAnswers_.pop_front();
        }
    }
    if (reply.is_null()) {
        const bool domestic = r.field("custType") == "1";
        std::vector<json> all;
        for (const auto& p : passengers(r.field("userId"))) {
            // Decided by the stored name, not by a stored type: an entry whose "nameCN" is missing
            // or empty is listed as international.
            const bool isDomestic = !p.value("nameCN", std::string()).empty();
            if (isDomestic == domestic) all.push_back(p);
        }
        // Page "pageNo" (1 when absent or unreadable) of kListPageSize.
        const std::size_t page = static_cast<std::size_t>(std::max(1, std::atoi(r.field("pageNo").c_str())));
        json list = json::array();
        // Cut after the filter, so pages and "custNumSum" count only the kind asked for. Page 2
        // starts at index kListPageSize; a page past the end is empty but still carries the full
        // count.
        for (std::size_t i = (page - 1) * kListPageSize; i < all.size() && i < page * kListPageSize; ++i)
            list.push_back(all[i]);
        reply = {{"ifSuccess", "Y"}, {"custNumSum", std::to_string(all.size())}, {"list", std::move(list)}};
    }
    // Booking's look-up (it names the flight date) deciphers under the reply text shortened once
    // more than the saved-passenger screens do.
    const bool fromBooking = r.form.count("flightDate") != 0;
    return Reply::text(200,
                       cipher_.encryptMessage(reply.dump(), fromBooking ? HostCipher::shorten(pair->second) : pair->second));
}

Reply PassengerHost::insert(const Request& r) {
    // Takes the fault of its own path here, because the shared code in modify looks only for the
    // change path's.
    if (auto fault = takeFault(kInsertPath)) return *fault;
    return modify(r);
}

Reply PassengerHost::modify(const Request& r) {
    // The path is what separates adding from changing, so the insert route must keep this word in
    // it.
    const bool adding = r.path.find("insertUserCust") != std::string::npos;
    if (!adding)
        if (auto fault = takeFault(kModifyPath)) return *fault;
    auto pair = pairOf_(r);
    const std::string type = r.field("type");
    // A missing pair and a field that does not open end in the same refusal.
    auto fields = pair ? opened(r, *pair, type == "1" ? kPassengerDomesticKeys : kPassengerInternationalKeys)
                       : std::nullopt;
    if (!fields) return Reply::json(passengerRefusal(kPassengerUnreadableText));
    const std::string userId = r.field("userId");
    if (!userMatches(userId, (*fields)["loginId"])) return Reply::json(passengerRefusal(kPassengerUserRefusedText));
    json element = elementFrom(*fields, type);
    // Locked only after userMatches has returned, since that takes the mutex too. From here to the
    // return the user's list cannot change.
    std::lock_guard lock(mutex_);
    auto& mine = passengers_[userId];
    if (adding) {
        // The number sent with a new passenger is not used, though it had to decrypt; the host
        // gives its own.
        element["userCustId"] = "UC" + std::to_string(9000 + nextId_++);
        element["usersIdFk"] = userId;
        mine.push_back(std::move(element));
        return Reply::json({{"ifSuccess", "Y"}, {"description", ""}});
    }
    for (auto& p : mine) {
        if (p.value("userCustId", std::string()) != (*fields)["userCustId"]) continue;
        // The id is copied before the entry is overwritten. The new element replaces the old one
        // whole, in the same place: changing a domestic passenger with another type drops "nameCN"
        // and "cardNo1" and moves it to the international list.
        element["userCustId"] = p["userCustId"];
        element["usersIdFk"] = userId;
        p = std::move(element);
        return Reply::json({{"ifSuccess", "Y"}, {"description", ""}});
    }
    return Reply::json(passengerRefusal(kPassengerUnknownText));
}

Reply PassengerHost::remove(const Request& r) {
    if (auto fault = takeFault(kDeletePath)) return *fault;
    auto pair = pairOf_(r);
    // Only the passenger's id is sealed here; the login id is read as sent, unlike in modify.
    auto fields = pair ? opened(r, *pair, {"userCustId"}) : std::nullopt;
    if (!fields) return Reply::json(passengerDeleteRefusal(kPassengerUnreadableText));
    const std::string userId = r.field("userId");
    if (!userMatches(userId, r.field("loginId"))) return Reply::json(passengerDeleteRefusal(kPassengerUserRefusedText));
    std::lock_guard lock(mutex_);
    auto& mine = passengers_[userId];
    const auto before = mine.size();
    std::erase_if(mine, [&](const json& p) { return p.value("userCustId", std::string()) == (*fields)["userCustId"]; });
    // An unchanged size means no entry had this id, so a second delete of the same passenger is
    // refused as unknown.
    if (mine.size() == before) return Reply::json(passengerDeleteRefusal(kPassengerUnknownText));
    return Reply::json({{"result", "0"}, {"errMsg", ""}, {"description", ""}});
}

Reply PassengerHost::cardTypes(const Request& r) const {
    std::lock_guard lock(mutex_);
    // The older blocking client sends its fields in the query.
    std::string flag = r.field("routeAreaFlag");
    // The query is used only when the form gives nothing.
    if (auto q = r.query.find("routeAreaFlag"); flag.empty() && q != r.query.end()) flag = q->second;
    auto it = cardTypes_.find(flag);
    // Booking asks with kinds of its own ("001" and others): they get the international list.
    if (it == cardTypes_.end()) it = cardTypes_.find("011");
    // Reached when neither the flag asked for nor "011" has a list.
    if (it == cardTypes_.end()) return Reply::json({{"result", "N"}, {"message", "无证件类型"}});
    // The documents by their names in the request's language.
    json types = it->second;
    for (auto& t : types)
        if (t.contains("cardTypeName") && t["cardTypeName"].is_string())
            t["cardTypeName"] = hostText(r.field("lang").empty() && r.query.count("lang") ? r.query.at("lang") : r.field("lang"),
                                         t["cardTypeName"].get<std::string>());
    return Reply::json({{"result", "Y"}, {"message", ""}, {"cardTypes", std::move(types)}});
}

Reply PassengerHost::countries(const Request&) const {
    std::lock_guard lock(mutex_);
    return Reply::json({{"result", "Y"}, {"message", ""}, {"Countrys", countries_}});
}

namespace {
// Each route shares ownership of the PassengerHost, which therefore lives as long as any of them.
std::shared_ptr<PassengerHost> passengerRoutes(FakeHost& host, std::shared_ptr<PassengerHost> ph) {
    host.route(PassengerHost::kListPath, [ph](const Request& r) { return ph->list(r); });
    host.route(PassengerHost::kInsertPath, [ph](const Request& r) { return ph->insert(r); });
    host.route(PassengerHost::kModifyPath, [ph](const Request& r) { return ph->modify(r); });
    host.route(PassengerHost::kDeletePath, [ph](const Request& r) { return ph->remove(r); });
    host.route(PassengerHost::kCardTypePath, [ph](const Request& r) {
        // Taken in the route because cardTypes and countries are const and taking a fault changes
        // the queue. The other handlers take theirs inside.
        if (auto fault = ph->takeFault(PassengerHost::kCardTypePath)) return *fault;
        return ph->cardTypes(r);
    });
    host.route(PassengerHost::kCountryPath, [ph](const Request& r) {
        if (auto fault = ph->takeFault(PassengerHost::kCountryPath)) return *fault;
        return ph->countries(r);
    });
    return ph;
}
} // namespace

std::shared_ptr<PassengerHost> installPassengers(FakeHost& host, CipherKeys keys,
                                                 std::shared_ptr<HostProtocol> protocol) {
    // The routes do not keep the protocol alive. Once it is gone there is no pair: lists come back
    // empty and changes are refused as unreadable.
    std::weak_ptr<HostProtocol> weak = protocol;
    auto pairOf = [weak](const Request& r) -> std::optional<PassengerHost::KeyPair> {
        auto p = weak.lock();
        if (!p) return std::nullopt;
        // Asked again at each request by the device number it carries, so the pairs the protocol
        // holds at that moment count. Of several, the first is used.
        auto pairs = p->pairsFor(HostProtocol::deviceSNOf(r));
        if (pairs.empty()) return std::nullopt;
        return pairs.front();
    };
    return passengerRoutes(host, std::make_shared<PassengerHost>(std::move(keys), pairOf));
}

std::shared_ptr<PassengerHost> installPassengers(FakeHost& host, CipherKeys keys, PassengerHost::KeyPair pair) {
    // The same pair for every request, whatever device sends it, so the missing-pair branches are
    // not reached with this installer.
    auto pairOf = [pair](const Request&) -> std::optional<PassengerHost::KeyPair> { return pair; };
    return passengerRoutes(host, std::make_shared<PassengerHost>(std::move(keys), pairOf));
}

} // namespace hostsim
