/*
 * Reads one item of the promotion search into an ActivityFlight, orders such flights, and builds
 * the Flight that booking works with. Reading runs in two steps: the reply's values are copied
 * first, then the price, on-time rate, sold-out flag, list day and take-off time are worked out
 * from those copies. The comparators use only the worked-out values, so a kept field changed
 * afterwards does not alter the sort order.
 */
#include "classes/flights/special/ActivityFlight.h"

#include <algorithm>
#include <cctype>

#include "classes/common/StringUtil.h"
#include "classes/flights/search/Flight.h"
#include "platform/foundation/Values.h"

namespace {
using nlohmann::json;

// Null, "", [] and {} count as no value. A 0 or false is a value and stays kept, so a fee of 0
// differs from an unset fee.
bool activityEmpty(const json& v) {
    return v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty()) ||
           ((v.is_array() || v.is_object()) && v.empty());
}

ActivityFlight::Kept activityKept(const json& params, const char* key) {
    const auto& v = foundation::values::field(params, key);
    if (activityEmpty(v)) return std::nullopt;
    return v;
}

// Only a JSON string is taken; a number, null or any other kind reads as the empty text. Unlike
// activityKept, the result cannot tell a missing value from an empty one.
std::string activityText(const json& params, const char* key) {
    const auto& v = foundation::values::field(params, key);
    return v.is_string() ? v.get<std::string>() : std::string();
}

// An unset value counts as 0, so sums and comparisons need no separate check.
double activityNumber(const ActivityFlight::Kept& v) { return v ? foundation::values::doubleValue(*v) : 0; }

// A flight can be booked only when the seats left are written in plain digits and come to at least
// 1: "9" is open, while "", "0", "-1" and "A" are all sold out.
bool activitySoldOut(const std::string& remain) {
    if (remain.empty()) return true;
    // Checked before the conversion, so intValue is only given digits. The unsigned char parameter
    // keeps bytes above 127 from turning negative.
    if (!std::all_of(remain.begin(), remain.end(), [](unsigned char c) { return c >= '0' && c <= '9'; })) return true;
    return foundation::values::intValue(remain) < 1;
}

// Flights without a readable take-off time are equal among themselves and after every other.
int activityByTakeOff(const ActivityFlight& a, const ActivityFlight& b, bool descending) {
    // The missing-time cases are settled before `descending` is looked at, which is why turning
    // the order round leaves those flights at the end. They also guard the dereferences below.
    const auto &x = a.takeOffTime, &y = b.takeOffTime;
    if (!x && !y) return 0;
    if (!x) return 1;
    if (!y) return -1;
    if (*x == *y) return 0;
    const bool before = *x < *y;
    // With 08:00 against 10:00 `before` is true: ascending gives -1 (08:00 first), descending
    // gives 1 (10:00 first).
    return (before != descending) ? -1 : 1;
}

// Negative means `a` goes first. With 500 against 800, ascending gives -1 and descending gives 1;
// equal numbers give 0 in both directions, which leaves their order to the stable sort.
int activityByNumber(double a, double b, bool descending) {
    if (a == b) return 0;
    return (a > b) != descending ? 1 : -1;
}
} // namespace

std::string ActivityFlight::text(const Kept& value) {
    return value ? foundation::values::stringValue(*value) : std::string();
}

// The keys carry the same names as the fields. activityText serves the fields that must always be
// set, activityKept those that may stay unset.
ActivityFlight ActivityFlight::initWithParams(const json& p) {
    ActivityFlight f;
    f.acType = activityKept(p, "acType");
    f.companyCode = activityKept(p, "companyCode");
    f.companyId = activityKept(p, "companyId");
    f.companyName = activityKept(p, "companyName");
    f.destAirportCode = activityKept(p, "destAirportCode");
    f.destAirportName = activityText(p, "destAirportName");
    f.destCityCode = activityKept(p, "destCityCode");
    f.destCityName = activityKept(p, "destCityName");
    f.destTimeBJ = activityKept(p, "destTimeBJ");
    f.destTimeBJDisplay = activityText(p, "destTimeBJDisplay");
    f.destTimeLocal = activityKept(p, "destTimeLocal");
    f.destTimeLocalSys = activityKept(p, "destTimeLocalSys");
    f.flightDateBJ = activityKept(p, "flightDateBJ");
    f.flightDateLocal = activityKept(p, "flightDateLocal");
    f.flightNo = activityKept(p, "flightNo");
    f.fuelFee = activityKept(p, "fuelFee");
    f.minSeatName = activityKept(p, "minSeatName");
    f.minSeatPriceMenshi = activityKept(p, "minSeatPriceMenshi");
    f.minSeatPriceWeb = activityKept(p, "minSeatPriceWeb");
    f.minSeatPriceWebDisplay = activityText(p, "minSeatPriceWebDisplay");
    f.nowdate = activityKept(p, "nowdate");
    f.oriAirportCode = activityKept(p, "oriAirportCode");
    f.oriAirportName = activityText(p, "oriAirportName");
    f.oriCityCode = activityKept(p, "oriCityCode");
    f.oriCityName = activityKept(p, "oriCityName");
    f.oriTimeBJ = activityKept(p, "oriTimeBJ");
    f.oriTimeBJDisplay = activityText(p, "oriTimeBJDisplay");
    f.oriTimeLocal = activityKept(p, "oriTimeLocal");
    f.oriTimeLocalSys = activityKept(p, "oriTimeLocalSys");
    f.portPay = activityKept(p, "portPay");
    f.price = activityKept(p, "price");
    f.punctuality = activityKept(p, "punctuality");
    f.remainNum = activityText(p, "remainNum");
    f.routeAreaFlag = activityKept(p, "routeAreaFlag");
    f.routeFlag = activityKept(p, "routeFlag");
    f.routeId = activityKept(p, "routeId");
    f.seatDiscount = activityKept(p, "seatDiscount");
    f.segHeadId = activityKept(p, "segHeadId");
    f.status = activityKept(p, "status");
    f.viaMemo = activityKept(p, "viaMemo");
    f.cabinLevel = activityKept(p, "cabinLevel");
    f.flightDateDisplay = activityKept(p, "flightDateDisplay");
    f.flightWeekDisplay = activityKept(p, "flightWeekDisplay");

    // From here on values are derived from the fields filled above, so these lines must stay below
    // the copies. Without a web price the number is 0, which puts the flight first in the
    // ascending price order.
    f.minSeatPrice = activityNumber(f.minSeatPriceWeb);
    f.isSaleOut = activitySoldOut(f.remainNum);
    f.punctualityF = static_cast<float>(activityNumber(f.punctuality));
    // The flight date is tried first and the take-off time is the fallback: "2030-05-03", or else
    // "2030-05-03 08:15:00", both show as "05-03". When neither can be read the list row has no
    // day.
    auto day = StringUtil::formatterStringToDate(text(f.flightDateBJ), "yyyy-MM-dd");
    if (!day) day = StringUtil::formatterStringToDate(text(f.oriTimeBJ), "yyyy-MM-dd HH:mm:ss");
    f.orgDateDisplay = day ? StringUtil::formatterDateToString(day, "MM-dd") : std::string();
    // A missing oriTimeBJ leaves takeOffTime unset, which the take-off comparators treat as last.
    if (const std::string t = text(f.oriTimeBJ); !t.empty())
        f.takeOffTime = StringUtil::formatterStringToDate(t, "yyyy-MM-dd HH:mm:ss");
    return f;
}

// Each call makes a new Flight, so the caller may change it without touching the list's entry. The
// trip type, the leg and the chosen cabin are not filled here; didSelectRow adds them from the
// search argument.
std::shared_ptr<Flight> ActivityFlight::createFlight() const {
    auto f = std::make_shared<Flight>();
    f->NO0 = text(flightNo);
    f->aircraft = text(acType);
    f->companyId = text(companyId);
    f->segmentId = text(segHeadId);
    f->routeAreaFlag = text(routeAreaFlag);
    // An unset flag becomes 0, the same as a flag sent as 0.
    f->routeFlag = routeFlag ? foundation::values::intValue(*routeFlag) : 0;
    f->routeId = text(routeId);
    f->fromCity = text(oriCityName);
    f->fromCityThreeCode = text(oriCityCode);
    f->fromAirport = oriAirportName;
    f->fromAirportThreeCode = text(oriAirportCode);
    f->toCity = text(destCityName);
    f->toCityThreeCode = text(destCityCode);
    f->toAirport = destAirportName;
    f->toAirportThreeCode = text(destAirportCode);
    f->date = text(flightDateBJ);
    f->takeoffTime = oriTimeBJDisplay;
    f->arrivalTime = destTimeBJDisplay;
    f->destTimeBJ = text(destTimeBJ);
    f->flightDateDisplay = text(flightDateDisplay);
    f->flightWeekDisplay = text(flightWeekDisplay);
    f->cabinLevel = text(cabinLevel);
    f->minCabinName = text(minSeatName);
    f->minCabinPrice = activityNumber(minSeatPriceWeb);
    f->minCabinPriceDisplay = minSeatPriceWebDisplay;
    f->punctuality = punctualityF;
    // Each fee is given twice, as text and as number. When the reply had none, the text is empty
    // and the number 0, so only the text shows that it was missing.
    f->airportFeeStr = text(portPay);
    f->airportFee = activityNumber(portPay);
    f->fuelFeeStr = text(fuelFee);
    f->fuelFee = activityNumber(fuelFee);
    f->isSaleOut = isSaleOut;
    // The same display text as minCabinPriceDisplay; didSelectRow reads this one for the chosen
    // cabin's price.
    f->priceDisplay = minSeatPriceWebDisplay;
    return f;
}

// All six comparators return a negative number when this flight goes before `o`, and sortAndShow
// relies on that sign.
int ActivityFlight::compareByTakeOffTime(const ActivityFlight& o) const { return activityByTakeOff(*this, o, false); }
int ActivityFlight::compareByTakeOffTimeDesc(const ActivityFlight& o) const { return activityByTakeOff(*this, o, true); }
int ActivityFlight::compareByPunctuality(const ActivityFlight& o) const {
    return activityByNumber(punctualityF, o.punctualityF, false);
}
int ActivityFlight::compareByPunctualityDesc(const ActivityFlight& o) const {
    return activityByNumber(punctualityF, o.punctualityF, true);
}
int ActivityFlight::compareByPrice(const ActivityFlight& o) const { return activityByNumber(minSeatPrice, o.minSeatPrice, false); }
int ActivityFlight::compareByPriceDesc(const ActivityFlight& o) const {
    return activityByNumber(minSeatPrice, o.minSeatPrice, true);
}
