#include "classes/flights/search/FlightQueryArgs.h"

#include "classes/common/StringUtil.h"
#include "classes/flights/search/Flight.h"

namespace {
// The leg's value: the trip's own for the outbound leg and any connecting journey, the other
// end for the return leg, nothing for an unknown leg.
FlightFilterArg::Text leg(const FlightFilterArg& a, const FlightFilterArg::Text& outbound,
                          const FlightFilterArg::Text& inbound) {
    if (a.resvType == 2 || a.querytype == 0) return outbound;
    if (a.querytype == 1) return inbound;
    return std::string();
}
} // namespace

FlightFilterArg::Text FlightFilterArg::getFromCityThreeCode() const {
    return leg(*this, fromCityThreeCode, toCityThreeCode);
}
FlightFilterArg::Text FlightFilterArg::getToCityThreeCode() const {
    return leg(*this, toCityThreeCode, fromCityThreeCode);
}
FlightFilterArg::Text FlightFilterArg::getTakeOffDate() const { return leg(*this, firstDate, secondDate); }

std::string FlightFilterArg::getGoDate() const {
    return querytype == 1 && resvType == 1 ? firstDate.value_or(std::string()) : std::string();
}

void FlightFilterArg::setSelFirstFlight(const Flight& flight) {
    selFirstDACode = flight.toAirportThreeCode;
    selFirstOACode = flight.fromAirportThreeCode;
    selFirstDestTime = flight.getArrivalDateTime();
}

FlightFilterArg FlightFilterArg::copy() const {
    FlightFilterArg c = *this;
    c.channelId.reset();
    c.bookSpeak.reset();
    c.flight.reset();
    return c;
}

MinPriceOfSpecSegArg::MinPriceOfSpecSegArg(std::string ori, std::string dest)
    : oriCityCode(std::move(ori)), destCityCode(std::move(dest)) {}

MinPriceOfSpecSegArg MinPriceOfSpecSegArg::initWithAll(std::string ori, std::string dest, std::string oriAirport,
                                                       std::string destAirport, std::string flightDate, int wfFlag) {
    MinPriceOfSpecSegArg a(std::move(ori), std::move(dest));
    a.oriAirportCode = std::move(oriAirport);
    a.destAirportCode = std::move(destAirport);
    a.flightDate_ = std::move(flightDate);
    a.wfFlag = wfFlag;
    return a;
}

std::string MinPriceOfSpecSegArg::flightDate() const {
    if (StringUtil::isEmpty(flightDate_)) return {};
    return StringUtil::getYYYYMMDDDateString(flightDate_);
}
