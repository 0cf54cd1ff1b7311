/*
 * Orders the flights and fares of a search reply, picks the fare to book and builds the texts
 * shown for them. FlightProvider stamps its trip type and leg on the flights it takes in, and
 * sortFlights orders such a list through the three-way comparisons. Within one flight, the AtCabin
 * getters read a freshly sorted copy of cabins while setChooseCabinIndex counts in cabins as
 * stored, so the two kinds of index must be kept apart. The getChooseCabin getters read
 * chooseCabin, which the choosing methods fill; until then they give empty text or zero.
 */
#include "classes/flights/search/Flight.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <tuple>

#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "platform/foundation/Values.h"

namespace {

bool sameIgnoringCase(const std::string& a, const char* b) {
    return !a.empty() && StringUtil::lowercase(a) == StringUtil::lowercase(b);
}

int sign(double a, double b) { return a == b ? 0 : (a > b ? 1 : -1); }

// A take-off time as an ordering key: usable "HH:mm" times first by hour text, then those
// with a minute before those without, then by minute text; all unusable times are one key.
std::tuple<int, std::string, int, std::string> timeKey(const std::string& time) {
    // Exactly one colon is accepted: "0830" and "08:30:00" both become the unusable key.
    const auto colon = time.find(':');
    if (time.empty() || colon == std::string::npos || time.find(':', colon + 1) != std::string::npos)
        return {1, {}, 0, {}};
    std::string hour = time.substr(0, colon), minute = time.substr(colon + 1);
    if (hour.empty()) return {1, {}, 0, {}};
    // "08:30" gives {0, "08", 0, "30"} and "08:" gives {0, "08", 1, ""}, so the latter follows
    // every "08" time that has minutes. Hours compare as text, so the order relies on two digits:
    // "9:05" would come after "10:00".
    return {0, hour, minute.empty() ? 1 : 0, minute};
}

template <class T>
int threeWay(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

bool FlightCabin::isSpecialPrice() const {
    return sameIgnoringCase(cabinName, "P") || sameIgnoringCase(cabinName, "P1");
}

// The list includes both classes of isSpecialPrice, so a special price also counts as a lower
// discount here.
bool FlightCabin::isLowerDiscount() const {
    for (const char* c : {"P", "P1", "P2", "R1", "R2", "R3", "R4"})
        if (sameIgnoringCase(cabinName, c)) return true;
    return false;
}

bool FlightCabin::equals(const FlightCabin& other) const {
    return StringUtil::lowercase(cabinName) == StringUtil::lowercase(other.cabinName);
}

int FlightCabin::compare(const FlightCabin& a, const FlightCabin& b) {
    const bool aS = a.cabinFlag == "S", bS = b.cabinFlag == "S";
    // Only one of the two is "S" at this point, so the price plays no part: an "S" cabin at 900
    // still precedes another at 300.
    if (aS != bS) return aS ? -1 : 1;
    if (aS) return 0;
    return sign(a.salePrice, b.salePrice);
}

// Every caller shares this one mutable record, created on the first call; call_once keeps
// simultaneous first calls from creating two.
std::shared_ptr<Flight> Flight::getInstance() {
    static std::once_flag once;
    static std::shared_ptr<Flight> shared;
    std::call_once(once, [] { shared = std::make_shared<Flight>(); });
    return shared;
}

std::string Flight::getDate() const { return StringUtil::getYYYYMMDDDateString(date); }

std::string Flight::getChooseCabinName() const { return chooseCabin ? chooseCabin->cabinName : std::string(); }
std::string Flight::getChooseCabinFlag() const { return chooseCabin ? chooseCabin->cabinFlag : std::string(); }
double Flight::getChooseCabinAdultTktPrice() const { return chooseCabin ? chooseCabin->onlinePrice : 0; }
double Flight::getChooseCabinAdultPrice() const { return chooseCabin ? chooseCabin->salePrice : 0; }
double Flight::getChooseCabinChildPrice() const { return chooseCabin ? chooseCabin->childPrice : 0; }

// Uses the same level-or-class rule as setChooseCabinByStr, so a label from here can be matched
// there. Change both together.
std::string Flight::getChooseCabinLabel() const {
    if (!chooseCabin) return {};
    return routeAreaFlag == "1" ? chooseCabin->cabinFlag : chooseCabin->cabinName;
}

std::string Flight::getCompany() {
    // The "0" is stored, not just used for the lookup, so later readers of companyId see it too.
    // That is why this getter cannot be const.
    if (companyId.empty()) companyId = "0";
    return AirCompanyCarrier::getNameById(foundation::values::intValue(companyId));
}

std::string Flight::toString() const {
    std::string s = fromCity + "[" + fromAirport + "] ";
    if (!arrivalCity1.empty()) s += "-<" + arrivalCity1 + ">";
    // The second stop is left out when it is the destination itself, which would otherwise appear
    // twice. With one stop B the text reads "A[X] -<B>- C[Y]".
    if (!arrivalCity2.empty() && arrivalCity2 != toCity) s += "-<" + arrivalCity2 + ">";
    return s + "- " + toCity + "[" + toAirport + "]";
}

void Flight::chooseCheapestCabin() {
    // An existing choice is updated in place: fields not assigned below, such as onlinePrice and
    // childPrice, keep their values, and the two ids change only when the flight has its own.
    if (!chooseCabin) chooseCabin.emplace();
    chooseCabin->cabinFlag = cabinLevel;
    chooseCabin->cabinName = minCabinName;
    chooseCabin->salePrice = minCabinPrice;
    chooseCabin->displayPrice = priceDisplay;
    if (!saleSegId.empty()) chooseCabin->saleSegId = saleSegId;
    if (!subProdId.empty()) chooseCabin->subProdId = subProdId;
}

// Follows the same in-place rules as chooseCheapestCabin, but takes the values from one fare of
// the list instead of the flight's cheapest one.
void Flight::chooseCabinFrom(const MoreCabin& fare) {
    if (!chooseCabin) chooseCabin.emplace();
    chooseCabin->cabinFlag = fare.cabinLevel;
    chooseCabin->cabinName = fare.cabinName;
    chooseCabin->salePrice = fare.cabinPrice;
    chooseCabin->displayPrice = fare.cabinPriceDisplay;
    if (!fare.saleSegId.empty()) chooseCabin->saleSegId = fare.saleSegId;
    if (!fare.subProdId.empty()) chooseCabin->subProdId = fare.subProdId;
}

std::vector<FlightCabin> Flight::getCabinsAfterPriceAscendCompare() const {
    // Sorting a copy leaves cabins in its own order, on which setChooseCabinIndex depends. The
    // stable sort keeps "S" cabins and equal prices in that order too.
    auto sorted = cabins;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const FlightCabin& a, const FlightCabin& b) { return FlightCabin::compare(a, b) < 0; });
    return sorted;
}

namespace {
std::optional<FlightCabin> sortedCabinAt(const Flight& f, int index) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. Each valid call sorts the whole list again, so reading several values of many cabins
    // repeats that work.
    if (index < 0 || static_cast<std::size_t>(index) >= f.cabins.size()) return std::nullopt;
    return f.getCabinsAfterPriceAscendCompare()[static_cast<std::size_t>(index)];
}
} // namespace

std::string Flight::getOnlinePriceAtCabinStr(int index) const {
    auto c = sortedCabinAt(*this, index);
    if (!c) return {};
    char text[64];
    // Rounds rather than cuts: 1234.6 becomes "1235".
    std::snprintf(text, sizeof text, "%.0f", c->salePrice);
    return text;
}

std::string Flight::getDisplayPriceAtCabinStr(int index) const {
    auto c = sortedCabinAt(*this, index);
    return c ? c->displayPrice : std::string();
}

std::string Flight::getNoticeAtCabinStr(int index) const {
    auto c = sortedCabinAt(*this, index);
    return c ? c->notice : std::string();
}

std::string Flight::getCabinNameAtCabin(int index) const {
    auto c = sortedCabinAt(*this, index);
    return c ? c->cabinName : std::string();
}

std::string Flight::getCabinLabelAtCabin(int index) const {
    auto c = sortedCabinAt(*this, index);
    if (!c) return {};
    return c->cabinFlag == "S" ? c->cabinFlag : c->cabinDisName;
}

void Flight::setChooseCabinIndex(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= cabins.size()) return;
    chooseCabin = cabins[static_cast<std::size_t>(index)];
}

void Flight::setChooseCabinByStr(const std::string& label) {
    if (label.empty() || cabins.empty()) return;
    // Searching the sorted copy decides between cabins that share a label: of two "Y" fares at 700
    // and 500, the one at 500 is chosen. Without a match the earlier choice stays.
    for (const auto& c : getCabinsAfterPriceAscendCompare()) {
        if ((routeAreaFlag == "1" ? c.cabinFlag : c.cabinName) == label) {
            chooseCabin = c;
            return;
        }
    }
}

int Flight::compareByTakeOffTime(const Flight& a, const Flight& b) {
    return threeWay(timeKey(a.takeoffTime), timeKey(b.takeoffTime));
}
// Negating leaves 0 as 0, so flights with equal keys keep their relative order in both directions
// under a stable sort.
int Flight::compareByTakeOffTimeDesc(const Flight& a, const Flight& b) { return -compareByTakeOffTime(a, b); }
int Flight::compareByPrice(const Flight& a, const Flight& b) { return sign(a.minCabinPrice, b.minCabinPrice); }
int Flight::compareByPriceDesc(const Flight& a, const Flight& b) { return -compareByPrice(a, b); }
int Flight::compareByPunctuality(const Flight& a, const Flight& b) { return sign(a.punctuality, b.punctuality); }
int Flight::compareByPunctualityDesc(const Flight& a, const Flight& b) { return -compareByPunctuality(a, b); }

void Flight::sortFlights(std::vector<Flight>& flights, int sortCode) {
    using Compare = int (*)(const Flight&, const Flight&);
    // The position in this table is the sort code, so code 4 picks compareByPrice. The order must
    // stay as it is, and the bound below must grow with the table.
    static constexpr Compare orders[] = {compareByTakeOffTime, compareByTakeOffTimeDesc, compareByPunctuality,
                                         compareByPunctualityDesc, compareByPrice, compareByPriceDesc};
    // An unknown code leaves the list as it was.
    if (sortCode < 0 || sortCode > 5) return;
    const Compare cmp = orders[sortCode];
    std::stable_sort(flights.begin(), flights.end(), [cmp](const Flight& a, const Flight& b) { return cmp(a, b) < 0; });
}

std::shared_ptr<FlightProvider> FlightProvider::getInstance() {
    static std::once_flag once;
    static std::shared_ptr<FlightProvider> shared;
    std::call_once(once, [] { shared = std::make_shared<FlightProvider>(); });
    return shared;
}

void FlightProvider::addFlights(Flight flight) {
    // The list comes into being with the first flight, so an unset list means that none was added;
    // isEmpty treats unset and empty alike.
    if (!flights) flights.emplace();
    // The stamps are copied at this moment: changing the provider's trip type or leg later does
    // not reach flights already added.
    flight.resvType = resvType;
    flight.flightType = goodsMark;
    flights->push_back(std::move(flight));
}

std::string FlightProvider::getGoodsMarkStr() const {
    const char* key = nullptr;
    const char* text = nullptr;
    if (resvType == 1 && goodsMark == 0) key = "trip_flights_domain_02001", text = "去程";
    else if (resvType == 1 && goodsMark == 1) key = "trip_flights_domain_02002", text = "返程";
    else if (resvType == 2 && goodsMark == 0) key = "trip_flights_domain_02003", text = "中转连程第一程";
    else if (resvType == 2 && goodsMark == 1) key = "trip_flights_domain_02004", text = "中转连程第二程";
    // Other combinations of trip type and leg give empty text, without the brackets.
    if (!key) return {};
    return "(" + localized(key, text) + ")";
}

std::string AirCompanyCarrier::getNameById(int carrierId) {
    switch (carrierId) {
    case 0: return localized("trip_flights_domain_01001", "岚羽航空");
    case 1: return localized("trip_flights_domain_01002", "四川航空");
    case 2: return localized("trip_flights_domain_01003", "东北航空");
    case 4: return localized("trip_flights_domain_01004", "鹰联航空");
    case 5: return localized("trip_flights_domain_01005", "华夏航空");
    // An id outside the list, 3 included, gives empty text, so callers must be ready for a carrier
    // without a name.
    default: return {};
    }
}
