#pragma once
// What is searched: one flight query with the leg being searched, the lowest-fare query of a
// route and the low-fare calendar query. Plain values; a text the caller never set is nothing,
// which the requests tell apart from an empty text.
#include <any>
#include <memory>
#include <optional>
#include <string>

class Flight;

class FlightFilterArg {
public:
    using Text = std::optional<std::string>;

    std::any delegate; // kept for whoever set it, as a copy of its own; nothing reads it
    Text fromCityThreeCode;   // the whole trip's departure city
    Text toCityThreeCode;     // the whole trip's arrival city
    Text fromAirportThreeCode; // never swapped for the return leg
    Text toAirportThreeCode;
    Text firstDate;  // outbound "yyyy-MM-dd"
    Text secondDate; // return "yyyy-MM-dd"
    Text cabin;      // "2" normal search, "1" price reservation (cheapest fare booked directly)
    Text channelId;
    int querytype = 0; // leg: 0 outbound, 1 return
    int resvType = 0;  // trip: 0 one way, 1 round trip, 2 connecting journey
    Text selFirstOACode, selFirstDACode, selFirstDestTime;
    Text selSecondOACode, selSecondDACode, selSecondDestTime;
    Text bookSpeak; // "bookSpeak" marks a price-reservation search
    std::shared_ptr<Flight> flight; // kept for whoever set it; nothing reads it

    // The leg's departure, arrival and date: swapped for the return leg of a one-way or round
    // trip, never for a connecting journey; nothing for a leg other than 0 or 1.
    Text getFromCityThreeCode() const;
    Text getToCityThreeCode() const;
    Text getTakeOffDate() const;
    // The outbound date, only for the return leg of a round trip (the host needs it there).
    std::string getGoDate() const;

    void setSelFirstFlight(const Flight& flight);
    // Carries the delegate, codes, dates, cabin, leg, trip and chosen-flight fields; not
    // channelId, bookSpeak nor the flight.
    FlightFilterArg copy() const;
};

class MinPriceOfSpecSegArg {
public:
    std::string oriCityCode;
    std::string destCityCode;
    std::string oriAirportCode;
    std::string destAirportCode;
    int wfFlag = 0; // the leg
    std::string beginDate;
    std::string endDate;
    std::string bookSpeak;

    MinPriceOfSpecSegArg() = default;
    MinPriceOfSpecSegArg(std::string oriCityCode, std::string destCityCode);
    static MinPriceOfSpecSegArg initWithAll(std::string oriCityCode, std::string destCityCode,
                                            std::string oriAirportCode, std::string destAirportCode,
                                            std::string flightDate, int wfFlag);

    void setFlightDate(std::string date) { flightDate_ = std::move(date); }
    // As sent: "yyyyMMdd" from a stored "yyyy-MM-dd", the empty text for anything else.
    std::string flightDate() const;

private:
    std::string flightDate_;
};

struct FlightCalendarArg {
    std::string version;
    std::string oriCityCode;
    std::string destCityCode;
};
