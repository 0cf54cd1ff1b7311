#pragma once
// What the sample host offers a booking of the sample timetable: the fare detail of a chosen
// fare, and the products sold with it (accident insurance, compulsory on special-price fares,
// insurance by passenger type abroad, extra baggage, online check-in, numbered bags and the
// cabin notice of special-price fares).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "hostsim/sample/SampleLocale.h"
#include "hostsim/sample/SampleTimetable.h"

namespace hostsim {

// The flight behind a segment id of the sample flight search ("<flight no>-<yyyy-MM-dd>"), while
// it is still sold (sampleOnSale).
std::optional<SampleFlight> bookingSampleFlight(const std::string& segmentId);
// Whether the segment names a flight of the timetable whose sales have closed.
bool bookingSampleSaleClosed(const std::string& segmentId);
// The refusal of a flight whose sales have closed.
inline constexpr HostText kSampleSaleClosedText = {"该航班已停止售票，请选择其他航班", "該航班已停止售票，請選擇其他航班",
                                                   "Sales for this flight have closed; please choose another flight",
                                                   "この便の販売は終了しました。別の便をお選びください"};
// What one passenger of a type (1 adult, 2 child, 3 infant) pays for a leg, in yuan: children
// half the fare, infants a tenth; taxes by the route's area.
struct SampleFare {
    double price = 0, fuel = 0, port = 0;
};
SampleFare bookingSampleFare(double adultPrice, const std::string& routeAreaFlag, int passengerType);
// One leg's "adultCabinDetail", "childCabinDetail" and "infantCabinDetail" in the currency;
// nothing when the fare class is not sold on the flight.
std::optional<nlohmann::json> bookingSampleLegFares(const SampleFlight& flight, const std::string& cabinName,
                                                    const SampleMoney& money = sampleMoney(""));
// The pages the product offers link, under the host's base address: accident insurance terms,
// travel insurance abroad, extra baggage and numbered bags, online check-in.
inline constexpr const char* kSampleInsuranceTermsPath = "ins/terms";
inline constexpr const char* kSampleAbroadTermsPath = "ins/jw";
inline constexpr const char* kSampleBaggagePath = "bag";
inline constexpr const char* kSampleCheckInPath = "ci";
// The "XProdQueryDTORes" of a product query (its form fields), priced in the currency and
// written in the language ("lang" code); its links lead to the product pages under the base
// address ("http://host:port/").
nlohmann::json bookingSampleProducts(const std::string& firstRouteAreaFlag, const std::string& firstCabinLevel,
                                     bool roundTrip, const std::string& secondRouteAreaFlag,
                                     const SampleMoney& money = sampleMoney(""), const std::string& lang = "zh_CN",
                                     const std::string& base = "");
// The product page at one of the paths above ("<title>" and what the product covers and costs,
// in the currency and language); nothing for another path.
std::optional<std::string> bookingSampleProductPage(const std::string& path, const SampleMoney& money,
                                                    const std::string& lang);
// The yuan price of what one passenger's entry of an order document buys on one leg: its
// "insuranceInfo" and "xprodInfo" priced as the product query offers them.
struct SampleProductCost {
    double insurance = 0, extras = 0;
};
SampleProductCost bookingSampleProductCost(const nlohmann::json& passenger);

} // namespace hostsim
