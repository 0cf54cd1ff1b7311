/*
 * Turns the JSON of flight search and matching replies into flights, fares and match records. A
 * flight or fare is read through the ReplyFields interface, so a parsed dictionary, wrapped in
 * ParsedFields, goes through the same assembly as another source of values would. Small helpers
 * settle how a value is read: as plain text, as a number, deciphered, or left at its default on
 * null. The JSON overload of assembleFlight runs the shared overload first and then adds the
 * fares, which the interface version leaves out. Badly shaped flights and fares end in defaults or
 * skipped entries, while a badly shaped trip reply gives a Failure.
 */
#include "classes/flights/search/FlightFactory.h"

#include "classes/common/DESEncrytion.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/refdata/route/RouteNetworkBuilder.h"
#include "platform/foundation/Values.h"

namespace {
using foundation::values::doubleValue;
using foundation::values::field;
using foundation::values::intValue;
using foundation::values::stringValue;

// A parsed dictionary read through the assembly's one interface.
class ParsedFields : public ReplyFields {
public:
    // Keeps a reference, not a copy, so the dictionary must outlive this object. Both uses below
    // pass a temporary that lives just for the assembling call.
    explicit ParsedFields(const nlohmann::json& item) : item_(item) {}
    const nlohmann::json* find(const char* key) const override {
        // A missing key gives nullptr, while a key holding JSON null gives a pointer to that null;
        // copyUnlessNull depends on the difference.
        auto it = item_.find(key);
        return it == item_.end() ? nullptr : &*it;
    }

private:
    const nlohmann::json& item_;
};

// Folds a missing key and a JSON null into one null value. The static null gives the returned
// reference something to refer to after the call; otherwise it points into the reply itself.
const nlohmann::json& fieldOf(const ReplyFields& item, const char* key) {
    static const nlohmann::json null;
    const auto* v = item.find(key);
    return v ? *v : null;
}

std::string text(const ReplyFields& item, const char* key) { return stringValue(fieldOf(item, key)); }

// A value that is not a string skips the cipher and reads as empty, as does one for which the
// cipher returns nothing. The function called is named encrypt, yet the result is used as the
// plain text.
std::string decrypt(const ReplyFields& item, const char* key, const std::string& replyKey) {
    const auto& v = fieldOf(item, key);
    if (!v.is_string()) return {};
    return DESEncrytion::encrypt(v.get_ref<const std::string&>(), 1, replyKey).value_or(std::string());
}

// Copies a value unless the reply holds JSON null there (a missing key reads as empty).
void copyUnlessNull(const ReplyFields& item, const char* key, std::string& out) {
    if (const auto* v = item.find(key); !v || !v->is_null()) out = text(item, key);
}

float floatOf(const ReplyFields& item, const char* key) {
    return static_cast<float>(doubleValue(fieldOf(item, key)));
}

std::vector<std::string> texts(const nlohmann::json& list) {
    std::vector<std::string> out;
    for (const auto& v : list) out.push_back(stringValue(v));
    return out;
}

// Appends to out, so consecutive calls keep their order. A list that is not an array adds nothing,
// and an element that is not an object is skipped, so one bad fare does not cost the others.
void addFares(const nlohmann::json& list, const std::string& replyKey, std::vector<MoreCabin>& out) {
    if (!list.is_array()) return;
    for (const auto& element : list)
        if (auto fare = MoreCabin::initWithDic(element, replyKey)) out.push_back(std::move(*fare));
}

std::string formatError() { return localized("trip_flights_infrastructure_01003", "返回数据格式错误"); }

// Keeps empty parts, and the text after the last separator is a part as well: "a,,b" gives "a", ""
// and "b", and an empty text gives one empty part. The number of parts is therefore the number of
// separators plus one.
std::vector<std::string> split(const std::string& s, char by) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (auto at = s.find(by); at != std::string::npos; at = s.find(by, start)) {
        parts.push_back(s.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(s.substr(start));
    return parts;
}
} // namespace

std::optional<MoreCabin> MoreCabin::initWithDic(const nlohmann::json& item, const std::string& replyKey) {
    if (!item.is_object()) return std::nullopt;
    return initWithFields(ParsedFields(item), replyKey);
}

MoreCabin MoreCabin::initWithFields(const ReplyFields& item, const std::string& replyKey) {
    MoreCabin c;
    c.bottomTitle = text(item, "bottomTitle");
    c.cabinDisName = text(item, "cabinDisName");
    c.cabinLevel = text(item, "cabinLevel");
    c.cabinName = decrypt(item, "cabinName", replyKey);
    // The price arrives as enciphered text, so it is deciphered first and then read as a number;
    // subProdPrice below is read without deciphering.
    c.cabinPrice = doubleValue(decrypt(item, "cabinPrice", replyKey));
    c.cabinPriceDisplay = decrypt(item, "cabinPriceDisplay", replyKey);
    c.points = text(item, "points");
    c.cabinNotice = text(item, "cabinNotice");
    c.saleSegId = text(item, "saleSegId");
    c.subProdId = text(item, "subProdId");
    c.subProdName = text(item, "subProdName");
    c.subProdPrice = doubleValue(fieldOf(item, "subProdPrice"));
    c.cabinAboutPriceDisplay = text(item, "cabinAboutPriceDisplay");
    // A missing key counts as null here, so the fare keeps its default in both cases. With
    // copyUnlessNull a missing key would overwrite the field with empty text.
    if (!fieldOf(item, "discount").is_null()) c.discount = text(item, "discount");
    if (!fieldOf(item, "moneyClassDisplay").is_null()) c.moneyClassDisplay = text(item, "moneyClassDisplay");
    if (const auto& a = fieldOf(item, "activies"); a.is_array()) c.activityArray = texts(a);
    if (const auto& a = fieldOf(item, "characters"); a.is_array()) c.charactersArray = texts(a);
    if (!fieldOf(item, "discountDisplay").is_null()) c.discountDisplay = text(item, "discountDisplay");
    return c;
}

std::string FlightFactory::replyKeyOf(const std::string& shortenedText) {
    // Works on a copy, and the resize cuts as well as pads: a text of 20 characters gets four
    // "0"s, one of 30 keeps its first 24.
    std::string key = shortenedText;
    key.resize(24, '0');
    return key;
}

Flight FlightFactory::assembleFlight(const nlohmann::json& item, const std::string& replyKey) {
    // The caller still receives a flight when the element is not an object, with its fields at
    // their defaults.
    if (!item.is_object()) return Flight();
    Flight f = assembleFlight(ParsedFields(item), replyKey);
    if (const auto& more = field(item, "moreCabins"); more.is_object()) {
        // Fares from "listNormCabin" come before those from "listSuperCabin". The new list is
        // assigned even when both are empty; without a "moreCabins" object the flight keeps its
        // default.
        std::vector<MoreCabin> fares;
        addFares(field(more, "listNormCabin"), replyKey, fares);
        addFares(field(more, "listSuperCabin"), replyKey, fares);
        f.moreCabins = std::move(fares);
    }
    return f;
}

Flight FlightFactory::assembleFlight(const ReplyFields& item, const std::string& replyKey) {
    Flight f;
    f.NO0 = text(item, "NO");
    f.companyId = text(item, "companyId");
    f.segmentId = decrypt(item, "segId", replyKey);
    f.aircraft = text(item, "aircraft");
    f.fromCity = text(item, "tkCity");
    f.fromCityThreeCode = text(item, "tkCityTC");
    f.fromAirport = text(item, "tkAirport");
    f.date = text(item, "tkDate");
    f.takeoffTime = text(item, "tkTime");
    f.toCity = text(item, "arvCity");
    f.toCityThreeCode = text(item, "arvCityTC");
    f.toAirport = text(item, "arvAirport");
    f.arrivalTime = text(item, "arvTime");
    f.fromAirportThreeCode = text(item, "tkAirportTC");
    f.toAirportThreeCode = text(item, "arvAirportTC");
    f.routeAreaFlag = text(item, "routeAreaFlag");
    f.routeFlag = intValue(fieldOf(item, "routeFlag"));
    f.routeId = text(item, "routeId");
    f.tkTimeStyle = text(item, "tkTimeStyle");
    f.destTimeBJ = text(item, "destTimeBJ");
    f.minCabinName = decrypt(item, "minCabinName", replyKey);
    // The deciphered text is kept because it is used twice: as the number, and in
    // minCabinPriceDisplay, where "850" after the money class "CNY" becomes "CNY850.0".
    const std::string price = decrypt(item, "minCabinPrice", replyKey);
    f.minCabinPrice = doubleValue(price);
    f.subProdId = text(item, "subProdId");
    f.saleSegId = text(item, "saleSegId");
    f.minCabinPriceDisplay = text(item, "moneyClassDisplay") + price + ".0";
    f.cabinLevel = text(item, "cabinLevel");
    f.flightNotice = text(item, "flightNotice");
    f.moneyClassDisplay = text(item, "moneyClassDisplay");
    // With a routeFlag of 0 these fields keep their defaults, even if the reply carries values for
    // them.
    if (f.routeFlag != 0) {
        f.NO1 = text(item, "flightNO1");
        f.NO2 = text(item, "flightNO2");
        f.NO3 = text(item, "flightNO3");
        f.arrivalTime1 = text(item, "arvTime1");
        f.arrivalTime2 = text(item, "arvTime2");
        f.arrivalCity1 = text(item, "arvCity1");
        f.arrivalCity2 = text(item, "arvCity2");
        f.arrivalAirport1 = text(item, "arvAirport1");
        f.arrivalAirport2 = text(item, "arvAirport2");
        f.takeoffAirport2 = text(item, "tkAirport2");
        f.takeoffTime2 = text(item, "tkTime2");
        f.takeoffAirport3 = text(item, "tkAirport3");
        f.takeoffTime3 = text(item, "tkTime3");
    }
    f.priceOfTW = text(item, "priceOfTW");
    f.discount = floatOf(item, "discount");
    f.punctuality = floatOf(item, "punctuality");
    copyUnlessNull(item, "flightDateDisplay", f.flightDateDisplay);
    copyUnlessNull(item, "flightWeekDisplay", f.flightWeekDisplay);
    // Text and number come from the same value and are set together; a null or missing fee leaves
    // both at their defaults.
    if (const auto& fee = fieldOf(item, "airportFee"); !fee.is_null()) {
        f.airportFeeStr = stringValue(fee);
        f.airportFee = doubleValue(fee);
    }
    if (const auto& fee = fieldOf(item, "fuelFee"); !fee.is_null()) {
        f.fuelFeeStr = stringValue(fee);
        f.fuelFee = doubleValue(fee);
    }
    // Compared as lower-case text, so "TRUE" counts as sold out. This has to be settled before
    // priceDisplay is chosen below.
    if (const auto& out = fieldOf(item, "saleOut"); !out.is_null())
        f.isSaleOut = StringUtil::lowercase(stringValue(out)) == "true";
    copyUnlessNull(item, "discountDisplay", f.discountDisplay);
    copyUnlessNull(item, "airportAndFlueDisplay", f.airportAndFlueDisplay);
    // The sold-out text takes the place of the displayed price alone; minCabinPrice and
    // minCabinPriceDisplay keep what the reply gave.
    if (f.isSaleOut)
        f.priceDisplay = localized("trip_flights_controller_05002", "已售完");
    else
        copyUnlessNull(item, "priceDisplay", f.priceDisplay);
    return f;
}

MatchFlightInfo FlightFactory::assembleMatchFlightInfo(const nlohmann::json& item) {
    auto v = [&](const char* key) { return StringUtil::convertEmpty(field(item, key)); };
    MatchFlightInfo m;
    m.bookId = v("ID");
    m.segHeadId = v("segHeadId");
    m.flightDate = v("flightDate");
    m.flightNo = v("flightNo");
    m.flightSegment = v("flightSegment");
    m.flightCompanyId = v("flightCompanyId");
    m.minPrice = v("minPrice");
    m.minSeat = v("minSeat");
    m.matchTime = v("matchTime");
    return m;
}

Result<RecordResult> FlightFactory::assembleRecordResult(const nlohmann::json& reply) {
    const auto& result = field(reply, "result");
    if (!result.is_string()) return Failure{formatError(), {}};
    const auto parts = split(result.get<std::string>(), ',');
    // The text needs exactly three commas: "go,A,B,back" puts the dates at 0 and 3 and the cities
    // at 1 and 2, while a comma inside a city text would make five parts and fail. Empty parts
    // count, so ",,," passes with empty dates and no cities.
    if (parts.size() != 4) return Failure{formatError(), {}};
    RecordResult r;
    r.goDateStr = parts[0];
    r.backDateStr = parts[3];
    // A city text too short to hold a code leaves that city out.
    if (!StringUtil::isEmpty(parts[1]))
        if (auto city = RouteNetworkBuilder::parseRecord(parts[1])) {
            // The code is copied out before the next line moves the city away, after which city
            // must not be read.
            r.fromDestCityThreeCode = city->threeCode;
            r.fromDestCity = std::move(city);
        }
    if (!StringUtil::isEmpty(parts[2]))
        if (auto city = RouteNetworkBuilder::parseRecord(parts[2])) {
            r.toDestCityThreeCode = city->threeCode;
            r.toDestCity = std::move(city);
        }
    return r;
}
