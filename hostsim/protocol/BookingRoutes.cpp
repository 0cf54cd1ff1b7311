/*
 * Answers the booking steps of the fake host from the sample timetable, ending in an order filed
 * in a shared store. An order submission arrives enciphered under the first text of the key pair
 * and is answered under the second, while the price, product and restriction routes reply in plain
 * JSON. For a restricted user the SMS code must be requested and then checked before the order is
 * sent, because the check leaves the device-and-phone entry that the submission looks up.
 * Restrictions, codes and passed checks share one mutex; clashes with other orders are settled by
 * a callback that the store runs.
 */
#include "hostsim/protocol/BookingRoutes.h"

#include <set>

#include "hostsim/FakeHost.h"
#include "hostsim/Request.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "hostsim/sample/BookingSample.h"
#include "hostsim/sample/SampleLocale.h"

namespace hostsim {

namespace {
using nlohmann::json;

// The order submission tests only that these keys are present, so an empty value passes here;
// userId alone is later required to hold text.
const char* const kBookingBaseFields[] = {"userId", "loginId",  "usersIdFk", "deviceSN",  "vendorId",
                                          "terminalType", "subTerminalType", "versionNo", "deviceSNPlus",
                                          "lang",   "channelId", "remoteIP",  "moneyClassId"};

// The refusal shape of an order submission, which reserve enciphers before it leaves. The query
// routes refuse in the statusCode shape below.
json bookingRefusal(const char* code, const std::string& text) {
    return {{"ifSuccess", "N"}, {"errorCode", code}, {"description", text}, {"expendField", ""}};
}

// The error code stands in statusCode, where a success carries "Y", so a client can tell the two
// apart by that one field.
json bookingMainRefusal(const std::string& code, const std::string& text) {
    return {{"statusCode", code}, {"statusDescription", text}};
}

// The texts run simplified Chinese, traditional Chinese, English, Japanese, and
// sampleLanguageIndex picks one by position, so a changed text must keep this order.
constexpr HostText kReturnSaleClosed = {"返程航班已停止售票，请选择其他航班", "返程航班已停止售票，請選擇其他航班",
                                        "Sales for the return flight have closed; please choose another flight",
                                        "復路便の販売は終了しました。別の便をお選びください"};

// A missing key, a value that is not text and a parent that is not an object all read as empty
// text. An id sent as a number therefore counts as absent.
std::string bookingText(const json& d, const char* key) {
    auto it = d.is_object() ? d.find(key) : d.end();
    return it != d.end() && it->is_string() ? it->get<std::string>() : std::string();
}

constexpr HostText kRepeatedDocument = {"同一证件号码不能在同一航班重复预订，请检查乘机人信息",
                                        "同一證件號碼不能在同一航班重複預訂，請檢查乘機人資料",
                                        "One document cannot be booked twice on the same flight; please check the passengers",
                                        "同じ証明書番号で同じ便を重複して予約することはできません。搭乗者情報をご確認ください"};

// A passenger's document as the airline tells documents apart.
std::string bookingDocumentKey(const json& passenger) {
    // An empty key means there is nothing to compare, and both the repeat check and the search of
    // stored orders skip it.
    return sampleDocumentKey(bookingText(passenger, "cardTypeId"), bookingText(passenger, "cardNo"));
}

// Every passenger of one leg of an order document, with the type of its list.
std::vector<std::pair<int, json>> bookingLegPassengers(const json& bean, const char* prefix) {
    // The list names are built from the prefix, so "first" reads firstAdultInfo, firstChildInfo
    // and firstInfantInfo. The type is the list's place counted from one: 1 adult, 2 child, 3
    // infant. This fixed order matters to reserve, which pairs the two legs by position.
    std::vector<std::pair<int, json>> out;
    const char* kinds[] = {"AdultInfo", "ChildInfo", "InfantInfo"};
    for (int t = 0; t < 3; ++t) {
        auto it = bean.find(std::string(prefix) + kinds[t]);
        // A list that is absent or not an array adds nobody instead of failing; reserve refuses
        // when the outbound leg ends up empty.
        if (it != bean.end() && it->is_array())
            for (const auto& p : *it) out.emplace_back(t + 1, p);
    }
    return out;
}

// Whether one leg's passengers name one document twice, under whatever names and types.
bool bookingDocumentRepeated(const std::vector<std::pair<int, json>>& leg) {
    std::set<std::string> seen;
    for (const auto& [type, p] : leg) {
        const std::string key = bookingDocumentKey(p);
        // The insert reports false for a key already in the set, which marks the repeat.
        // Passengers without a usable document never count as repeats of each other.
        if (!key.empty() && !seen.insert(key).second) return true;
    }
    return false;
}
} // namespace

// keys_ takes its copy before cipher_ moves the argument away, because keys_ is declared first in
// the class; swapping the two members would copy a moved-from value. The copy is needed by
// specialFlight, which builds a search host from it.
BookingHost::BookingHost(CipherKeys keys, KeyPair pair, OrderStore& store, std::function<std::string()> baseUrl)
    : keys_(keys), cipher_(std::move(keys)), pair_(std::move(pair)), store_(store), baseUrl_(std::move(baseUrl)) {}

void BookingHost::setRestriction(const std::string& userId, const std::string& flag) {
    std::lock_guard lock(mutex_);
    restrictions_[userId] = flag;
}

// Takes the mutex itself, so a caller must not already hold it. A user without an entry reads as
// "0".
std::string BookingHost::restrictionOf(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    auto it = restrictions_.find(userId);
    return it == restrictions_.end() ? "0" : it->second;
}

std::optional<json> BookingHost::openOrder(const Request& r) const {
    // The client shortens the request text once and the message cipher once more.
    const auto plain = cipher_.decryptMessage(r.field("data"), HostCipher::shorten(pair_.first));
    if (!plain) return std::nullopt;
    // Parsing is told not to throw: broken JSON yields a discarded value, which the object test
    // turns away together with arrays and bare values.
    json document = json::parse(*plain, nullptr, false);
    if (!document.is_object()) return std::nullopt;
    return document;
}

// Refusals also go out with HTTP status 200, so a client learns the outcome only from the
// deciphered ifSuccess.
Reply BookingHost::sealed(const json& reply) const {
    return Reply::text(200, cipher_.encryptMessage(reply.dump(), HostCipher::shorten(pair_.second)),
                       {{"Content-Type", "text/plain; charset=utf-8"}});
}

// Needs the outbound fares first, then the return fares when "d" is "1", and adds up both legs for
// the number of travellers of each type.
Reply BookingHost::price(const Request& r) const {
    const SampleMoney& money = sampleMoney(r);
    const auto out = bookingSampleFlight(r.field("gs"));
    const auto outFares = out ? bookingSampleLegFares(*out, r.field("gcf"), money) : std::nullopt;
    // The closed sale is asked about only once the fares are missing, so it merely chooses the
    // more exact code and text for a refusal that is due anyway.
    if (!outFares && bookingSampleSaleClosed(r.field("gs")))
        return Reply::json(bookingMainRefusal("3G_ERR100_003", hostText(r, kSampleSaleClosedText)));
    if (!outFares) return Reply::json(bookingMainRefusal("3G_ERR100_002", hostText(r, "航班信息已变更，请重新查询")));
    json dto = {{"goFlight", *outFares}};
    const bool roundTrip = r.field("d") == "1";
    std::optional<json> backFares;
    if (roundTrip) {
        const auto back = bookingSampleFlight(r.field("bs"));
        backFares = back ? bookingSampleLegFares(*back, r.field("bcf"), money) : std::nullopt;
        if (!backFares && bookingSampleSaleClosed(r.field("bs")))
            return Reply::json(bookingMainRefusal("3G_ERR100_003", hostText(r, kReturnSaleClosed)));
        if (!backFares) return Reply::json(bookingMainRefusal("3G_ERR100_002", hostText(r, "返程航班信息已变更，请重新查询")));
        dto["backFlight"] = *backFares;
    }
    // atoi gives 0 for empty or non-numeric text, so a count left out adds nothing to the sums.
    const int a = std::atoi(r.field("a").c_str()), c = std::atoi(r.field("c").c_str()),
              i = std::atoi(r.field("i").c_str());
    double total = 0, fuel = 0, port = 0;
    const json* legs[] = {&*outFares, backFares ? &*backFares : nullptr};
    // With two adults at 1000 and one child at 500, a leg adds 2 * 1000 + 1 * 500 = 2500 to the
    // total, and a return leg adds its own sum on top. Fuel and airport fees are summed apart and
    // are not part of totalPrice.
    for (const json* leg : legs) {
        if (!leg) continue;
        const std::pair<const char*, int> kinds[] = {{"adultCabinDetail", a}, {"childCabinDetail", c}, {"infantCabinDetail", i}};
        for (const auto& [kind, n] : kinds) {
            // These lookups read a const document, so the leg's fares must hold all three cabin
            // details, each with its price, fuelFee and portFee.
            total += n * (*leg)[kind]["price"].get<double>();
            fuel += n * (*leg)[kind]["fuelFee"].get<double>();
            port += n * (*leg)[kind]["portFee"].get<double>();
        }
    }
    // Cuts the fraction off and gives text, so 1234.9 is sent as "1234"; discountResvPrice stays a
    // number.
    auto whole = [](double v) { return std::to_string(static_cast<long long>(v)); };
    dto["discountResvPrice"] = 0;
    dto["totalPrice"] = whole(total);
    dto["totalFuelFee"] = whole(fuel);
    dto["totalPortPrice"] = whole(port);
    return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}, {"flightDetailPricePackageDTO", dto}});
}

Reply BookingHost::products(const Request& r) const {
    if (r.field("firstSegHeadId").empty() || r.field("firstSegHeadId") == "0")
        return Reply::json(bookingMainRefusal("3G_ERR200_001", hostText(r, "航班信息不完整")));
    const bool roundTrip = r.field("flightType") == "1";
    // The expendField carries the outbound segment back, so id 12 gives "XP-12". baseUrl_ may have
    // been left out of the constructor, and calling an empty function would throw, hence the empty
    // text in its place.
    json reply = {{"statusCode", "Y"},
                  {"statusDescription", ""},
                  {"expendField", "XP-" + r.field("firstSegHeadId")},
                  {"XProdQueryDTORes", bookingSampleProducts(r.field("firstRouteAreaFlag"), r.field("firstCabinLevel"),
                                                             roundTrip, r.field("secondRouteAreaFlag"), sampleMoney(r),
                                                             r.field("lang"), baseUrl_ ? baseUrl_() : std::string())}};
    return Reply::json(reply);
}

// Tells the client whether an SMS check lies ahead, from the same flag that reserve consults.
Reply BookingHost::restriction(const Request& r) const {
    if (r.field("userIdFk").empty()) return Reply::json({{"ifSuccess", "N"}, {"errMsg", "请先登录"}});
    return Reply::json({{"ifSuccess", "Y"}, {"flag", restrictionOf(r.field("userIdFk"))}});
}

// The number must be exactly eleven digits. Asking again stores the same code once more and leaves
// earlier passed checks as they are.
Reply BookingHost::smsCode(const Request& r) {
    const std::string phone = r.field("phoneNo");
    if (phone.size() != 11 || phone.find_first_not_of("0123456789") != std::string::npos)
        return Reply::json({{"ifSuccess", "N"}, {"errCode", "ERR990-1002"}});
    std::lock_guard lock(mutex_);
    codes_[phone] = kSampleSmsCode;
    return Reply::json({{"ifSuccess", "Y"}});
}

Reply BookingHost::checkCode(const Request& r) {
    const std::string phone = r.field("phoneNo");
    std::lock_guard lock(mutex_);
    auto it = codes_.find(phone);
    if (it == codes_.end() || it->second != r.field("validateCode")) return Reply::json({{"ifSuccess", "N"}});
    // reserve rebuilds this text from the order's deviceSN and the contact's phone, so the
    // separator and the order of the parts must change in both places.
    verified_.insert(r.field("deviceSN") + "|" + phone);
    return Reply::json({{"ifSuccess", "Y"}});
}

// The checks go from the form of the document to its content and then to stored state, and the
// first that fails decides the answer. Nothing is filed before addBooked, so each earlier return
// leaves the store as it was.
Reply BookingHost::reserve(const Request& r) {
    const auto document = openOrder(r);
    // Without a document the language is unknown, so this text is not put through hostText.
    if (!document) return sealed(bookingRefusal("ERR803-001", "订单数据无法识别"));
    const std::string lang = bookingText(*document, "lang");
    for (const char* key : kBookingBaseFields)
        if (!document->contains(key)) return sealed(bookingRefusal("ERR803-002", hostText(lang, "订单数据不完整")));
    // The contains test comes first because indexing a const document needs the key to exist.
    if (!document->contains("orderBean") || !(*document)["orderBean"].is_object() || !document->contains("custId"))
        return sealed(bookingRefusal("ERR803-002", hostText(lang, "订单数据不完整")));
    const std::string userId = bookingText(*document, "userId"), custId = bookingText(*document, "custId");
    if (userId.empty() || custId.empty()) return sealed(bookingRefusal("ERR803-003", hostText(lang, "请先登录")));
    const json& bean = (*document)["orderBean"];
    const auto passengers = bookingLegPassengers(bean, "first");
    // A flight whose sales closed while the traveller filled in the order.
    const bool roundTrip = bookingText(bean, "lcType") == "Y";
    // Asked before the general flight check below, so that a closed flight gets its own code and
    // not ERR803-004.
    if (bookingSampleSaleClosed(bookingText(bean, "firstSegId")))
        return sealed(bookingRefusal(kSaleClosedCode, kSampleSaleClosedText[sampleLanguageIndex(lang)]));
    if (roundTrip && bookingSampleSaleClosed(bookingText(bean, "secondSegId")))
        return sealed(bookingRefusal(kSaleClosedCode, kReturnSaleClosed[sampleLanguageIndex(lang)]));
    if (passengers.empty() || !bookingSampleFlight(bookingText(bean, "firstSegId")))
        return sealed(bookingRefusal("ERR803-004", hostText(lang, "订单信息不完整")));
    // One document is one traveller, who takes one seat on a flight whatever the names given.
    const auto back = bookingLegPassengers(bean, "second");
    // Each leg is checked by itself, since the same traveller normally appears on both. The return
    // list counts only for a round trip.
    if (bookingDocumentRepeated(passengers) || (roundTrip && bookingDocumentRepeated(back)))
        return sealed(bookingRefusal(kRepeatedDocumentCode, kRepeatedDocument[sampleLanguageIndex(lang)]));
    // The SMS check is the host's to verify: the order's own flag proves nothing.
    if (restrictionOf(userId) != "0") {
        // This is the contact's phone, not a passenger's. Without linkMan it is empty, which can
        // never match, as smsCode accepts eleven digits only.
        const std::string phone = bookingText(bean.value("linkMan", json::object()), "linkmanWorkTel");
        // Locked only after restrictionOf has returned: that method takes the same non-recursive
        // mutex.
        std::lock_guard lock(mutex_);
        if (!verified_.count(bookingText(*document, "deviceSN") + "|" + phone))
            return sealed(bookingRefusal("ERR803-030", hostText(lang, "请先完成短信验证")));
    }
    std::vector<BookedLeg> legs;
    for (const char* seg : {"firstSegId", "secondSegId"}) {
        const auto f = bookingSampleFlight(bookingText(bean, seg));
        // The first segment was already found above, which is what lets the refusal callback read
        // legs.front().
        if (!f) continue;
        // The price starts at 0 and is taken from the cabin of the chosen name below, cut to whole
        // units. The cabin key depends on whether a leg has been added yet.
        BookedLeg leg{f->no, f->date, f->fromName, f->toName, f->from, f->to, f->from, f->to, f->takeoff, f->arrival,
                      bookingText(bean, legs.empty() ? "firstSegAdultCabin" : "secondSegAdultCabin"), 0,
                      f->routeAreaFlag};
        for (const auto& c : f->cabins)
            if (c.name == leg.cabinName) leg.price = static_cast<int>(c.price);
        legs.push_back(std::move(leg));
        // A one-way order stops here, so a secondSegId sent with it is ignored.
        if (!roundTrip) break;
    }
    // Each passenger pays the fare of their type and what they bought on each leg; the return
    // leg's entries are matched by list and place.
    std::vector<BookedPassenger> people;
    for (std::size_t n = 0; n < passengers.size(); ++n) {
        const auto& [type, p] = passengers[n];
        const std::string given = bookingText(p, "personalName");
        // The slash appears only with a given name: "Wang" and "Wei" give "Wang/Wei", "Wang" alone
        // stays "Wang".
        BookedPassenger person{bookingText(p, "familyName") + (given.empty() ? "" : "/" + given), bookingText(p, "cardNo"),
                               std::atoi(bookingText(p, "cardTypeId").c_str()), type};
        const auto out = bookingSampleProductCost(p);
        person.insurance[0] = out.insurance;
        person.extras[0] = out.extras;
        // Outbound types 1, 2 against return types 1, 2 pair up place by place. An entry with
        // another type at its place, or none there, adds nothing to the return leg.
        if (legs.size() > 1 && n < back.size() && back[n].first == type) {
            const auto ret = bookingSampleProductCost(back[n].second);
            person.insurance[1] = ret.insurance;
            person.extras[1] = ret.extras;
        }
        people.push_back(std::move(person));
    }
    // The documents of each leg, to be found on no live ticket of that flight (of any order).
    std::vector<std::pair<const BookedLeg*, std::string>> documents;
    // Pointers into legs are kept from here on, so legs must not grow afterwards; a reallocation
    // would leave them dangling.
    for (std::size_t l = 0; l < legs.size(); ++l)
        for (const auto& [type, p] : l == 0 ? passengers : back)
            if (const std::string key = bookingDocumentKey(p); !key.empty()) documents.emplace_back(&legs[l], key);
    const std::string duplicateText = hostText(lang, "您已有相同行程的未支付订单，请前往订单列表处理");
    // Checked in the step that files the order: of bookings at once, each sees those before it.
    auto refuse = [&](const std::vector<StoredOrder>& orders) -> std::string {
        // The same person twice on one flight while an earlier order waits for its payment.
        for (const auto& e : orders) {
            // Skips other users' orders and those whose _tab is not 0; a missing _tab counts as 0.
            // This search runs before the document search, so a user with an unpaid order of their
            // own is sent to the order list.
            if (e.userId != userId || e.order.value("_tab", 0) != 0) continue;
            for (const auto& t : e.order.value("tickets", json::array()))
                for (const auto& p : people)
                    if (t.value("flightNo", "") == legs.front().flightNo && t.value("oriDate", "") == legs.front().date &&
                        !p.cardNo.empty() && t.value("cardNo", "") == p.cardNo)
                        return kDuplicateOrderCode;
        }
        // One document is one traveller: one live ticket on a flight, whoever booked it.
        for (const auto& [leg, key] : documents)
            if (sampleDocumentFlying(orders, key, leg->flightNo, leg->date)) return kRepeatedDocumentCode;
        // Empty text means no objection; any other text comes back as the refusal of addBooked.
        return {};
    };
    const json linkMan = bean.value("linkMan", json::object());
    // The callback reads local variables by reference, so it is good only for the length of this
    // call.
    const auto booked = store_.addBooked(userId, legs, people, bookingText(linkMan, "linkmanName"),
                                         bookingText(linkMan, "linkmanWorkTel"), bookingText(*document, "moneyClassId"), refuse);
    if (booked.refusal == kDuplicateOrderCode) return sealed(bookingRefusal(kDuplicateOrderCode, duplicateText));
    // Every refusal other than the duplicate order is answered as a repeated document, so a
    // further code returned by the callback needs its own branch here.
    if (!booked.refusal.empty())
        return sealed(bookingRefusal(kRepeatedDocumentCode, kRepeatedDocument[sampleLanguageIndex(lang)]));
    return sealed({{"ifSuccess", "Y"}, {"orderNo", booked.orderNo}, {"description", ""}});
}

Reply BookingHost::specialFlight(const Request& r) const {
    const std::string requestKey = HostCipher::shorten(pair_.first);
    // Only the two city codes arrive enciphered; the date, "isnew" and the segment id are read as
    // plain text.
    auto open = [&](const char* name) { return cipher_.decryptField(r.field(name), requestKey); };
    const auto from = open("departureCityCode"), to = open("destinationCityCode");
    if (!from || !to || r.field("isnew") != "y")
        return Reply::json(bookingMainRefusal("N", hostText(r, "查询参数无法识别")));
    // The sample search's flights of the day; the ticket names its segment.
    Request query;
    // The search deciphers its form itself, so the fields are enciphered again under the same
    // request text, the plain date included.
    query.form = {{"fctc", cipher_.encryptField(*from, requestKey)},
                  {"tctc", cipher_.encryptField(*to, requestKey)},
                  {"fd", cipher_.encryptField(r.field("flightDate"), requestKey)},
                  {"lang", r.field("lang")}};
    // The search is called directly, under the same keys and pair. A body that does not parse
    // fails the object test and ends in the sold-out refusal.
    const json list = json::parse(FlightSearchHost(keys_, pair_).flights(query).body, nullptr, false);
    const std::string replyKey = HostCipher::shorten(pair_.second);
    if (list.is_object() && list.contains("flightQueryList"))
        for (const auto& item : list["flightQueryList"]) {
            const auto seg = cipher_.decryptField(bookingText(item, "segId"), replyKey);
            // Without a segHeadId the first flight found is the answer. The segment id had to be
            // opened with the reply text first, because the list is made for the client; the item
            // itself is passed on unopened.
            if (r.field("segHeadId").empty() || (seg && *seg == r.field("segHeadId")))
                return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}, {"flightQueryBean", item}});
        }
    return Reply::json(bookingMainRefusal("N", hostText(r, "该特价航班已售完")));
}

Reply BookingHost::productPage(const Request& r) const {
    // Drops the leading slash to match the page names used at installation, so "/a/b" is looked up
    // as "a/b". The path must not be empty, or substr throws.
    const auto page = bookingSampleProductPage(r.path.substr(1), sampleMoney(r), r.field("lang"));
    if (!page) return Reply::text(404, "");
    return Reply::text(200, *page, {{"Content-Type", "text/html; charset=utf-8"}});
}

// The host is captured by reference and asked for its base address at each products request, not
// at installation, so it must outlive the returned object's use.
std::shared_ptr<BookingHost> installBooking(FakeHost& host, CipherKeys keys, BookingHost::KeyPair pair,
                                            OrderStore& store) {
    auto bh = std::make_shared<BookingHost>(std::move(keys), std::move(pair), store, [&host] { return host.baseUrl(); });
    for (const char* page : {kSampleInsuranceTermsPath, kSampleAbroadTermsPath, kSampleBaggagePath, kSampleCheckInPath})
        host.route("GET", page, [bh](const Request& r) { return bh->productPage(r); });
    // The client receives the pair as a two-element array, the request text first and the reply
    // text second; swapping them would break both directions.
    host.route(BookingHost::kKeyPairPath,
               [bh](const Request&) { return Reply::json(json::array({bh->pair().first, bh->pair().second})); });
    host.route(BookingHost::kPricePath, [bh](const Request& r) { return bh->price(r); });
    host.route(BookingHost::kProductsPath, [bh](const Request& r) { return bh->products(r); });
    host.route(BookingHost::kRestrictPath, [bh](const Request& r) { return bh->restriction(r); });
    host.route(BookingHost::kSmsCodePath, [bh](const Request& r) { return bh->smsCode(r); });
    host.route(BookingHost::kCheckCodePath, [bh](const Request& r) { return bh->checkCode(r); });
    host.route(BookingHost::kReservePath, [bh](const Request& r) { return bh->reserve(r); });
    host.route(BookingHost::kSpecialFlightPath, [bh](const Request& r) { return bh->specialFlight(r); });
    return bh;
}

} // namespace hostsim
