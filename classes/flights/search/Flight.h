#pragma once
// One search result as the whole client carries it: the flight with its cheapest fare and all
// its bookable fares, the fare chosen for booking and the prices booking adds; the flights of
// one leg; and the carriers' names.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/flights/search/ReplyFields.h"

// The fare chosen for booking.
class FlightCabin {
public:
    std::string cabinFlag; // cabin level; "S" sorts first
    std::string cabinName; // fare class, compared ignoring case
    std::string cabinDiscount;
    double onlinePrice = 0; // adult price after booking's price check
    double salePrice = 0;
    double childPrice = 0;
    int remainSeatNum = 0;
    std::string displayPrice;
    std::string notice;
    std::string subProdId;
    std::string saleSegId;
    std::vector<nlohmann::json> allCabinList;
    std::string cabinDisName;

    // Fare classes compared ignoring case; a cabin without a fare class is neither.
    bool isSpecialPrice() const;
    bool isLowerDiscount() const;
    bool equals(const FlightCabin& other) const;
    std::string toString() const { return cabinName; }
    void addAllCabin(nlohmann::json entry) { allCabinList.push_back(std::move(entry)); }

    // Cabin order: "S" first, then by sale price; two "S" cabins or equal prices are equal.
    static int compare(const FlightCabin& a, const FlightCabin& b);
};

// One bookable fare of a flight, three of its values deciphered under the reply key.
class MoreCabin {
public:
    double cabinPrice = 0;
    std::string cabinPriceDisplay;
    std::string cabinName;
    std::string cabinDisName;
    std::string cabinLevel;
    std::string cabinNotice;
    std::string points;
    std::string bottomTitle;
    std::string subProdId;
    std::string subProdName;
    double subProdPrice = 0;
    std::string saleSegId;
    std::string cabinAboutPriceDisplay;
    std::string discount;
    std::string moneyClassDisplay;
    std::vector<std::string> charactersArray;
    std::vector<std::string> activityArray;
    std::string discountDisplay;

    // Nothing for an item that is not a dictionary.
    static std::optional<MoreCabin> initWithDic(const nlohmann::json& item, const std::string& replyKey);
    static MoreCabin initWithFields(const ReplyFields& item, const std::string& replyKey);
};

class Flight {
public:
    int resvType = 0;   // stamped by the provider
    int flightType = 0; // the provider's leg
    std::string date;   // "yyyy-MM-dd"
    std::string companyId;
    std::string NO0;
    std::string segmentId;
    std::string fromCity, fromCityThreeCode, fromAirport, fromAirportThreeCode;
    std::string takeoffTime; // "HH:mm"
    std::string toCity, toCityThreeCode, toAirport, toAirportThreeCode;
    std::string arrivalTime;
    std::string aircraft;
    std::string NO1, NO2, NO3;
    std::string arrivalTime1, arrivalTime2;
    std::string arrivalCity1, arrivalAirport1, arrivalCity2, arrivalAirport2;
    std::string takeoffAirport2, takeoffTime2, takeoffAirport3, takeoffTime3;
    std::string routeAreaFlag; // "1" domestic, "2" regional, "3" international
    int routeFlag = 0;         // 0 direct
    std::string routeId;
    std::string tkTimeStyle;
    std::vector<FlightCabin> cabins;
    std::optional<FlightCabin> chooseCabin;
    bool ifAccins = false, ifSelectSeat = false, ifJWXIns = false, ifTktCnclIns = false, ifOverBaggage = false,
         ifRepast = false;
    double publicPrice = 0;
    double fuelFee = 0, airportFee = 0, taxFee = 0;
    double childFuelFee = 0, childAirportFee = 0, childTaxFee = 0;
    double infantPrice = 0, infantFuelFee = 0, infantAirportFee = 0, infantTaxFee = 0;
    std::string destTimeBJ;
    std::optional<std::vector<MoreCabin>> moreCabins; // unset when the reply had no fare lists
    std::string minCabinName;                         // empty: nothing bookable
    std::string subProdId;
    std::string saleSegId;
    double minCabinPrice = 0;
    std::string minCabinPriceDisplay;
    std::string cabinLevel;
    std::string flightNotice;
    std::string priceOfTW;
    std::string moneyClassDisplay;
    float discount = 0;
    float punctuality = 0;
    std::string flightDateDisplay, flightWeekDisplay;
    std::string fuelFeeStr, airportFeeStr;
    bool isSaleOut = false;
    std::string discountDisplay;
    std::string airportAndFlueDisplay;
    std::string priceDisplay;
    bool specialPrice = false;
    // Kept as given; nothing fills or reads them.
    std::string flightDate, flightNumber, flightFromTime, flightFromAirport, flightToTime, flightToAirport,
        ticketPrice, airportBuildAndFuel;
    std::string cabinName, flightSeg;
    double adultPrice = 0, otherFee = 0, childPrice = 0, childOtherFee = 0, infantOtherFee = 0;

    static std::shared_ptr<Flight> getInstance();

    std::string getDate() const; // "yyyyMMdd", or empty
    std::string getArrivalDateTime() const { return destTimeBJ; }
    std::string getChooseCabinName() const;
    std::string getChooseCabinFlag() const;
    double getChooseCabinAdultTktPrice() const;
    double getChooseCabinAdultPrice() const;
    double getChooseCabinChildPrice() const;
    std::string getChooseCabinLabel() const;
    bool isRealFlight() const { return routeFlag == 0; }
    // The carrier's name; an empty id becomes "0" on the record first.
    std::string getCompany();
    std::string getFlightSeg() const { return fromAirportThreeCode + toAirportThreeCode; }
    std::string toString() const;

    // Not bookable: sold out, or no cheapest fare.
    bool isBookable() const { return !isSaleOut && !minCabinName.empty(); }
    // Fills the chosen cabin from the cheapest fare (a price-reservation search) or from a fare.
    void chooseCheapestCabin();
    void chooseCabinFrom(const MoreCabin& fare);

    void addCarbin(FlightCabin cabin) { cabins.push_back(std::move(cabin)); }
    std::size_t getCabinSize() const { return cabins.size(); }
    std::vector<FlightCabin> getCabinsAfterPriceAscendCompare() const;
    // Values of the cabin at that place of the sorted list; the caller keeps the index below
    // getCabinSize (outside it: the empty text).
    std::string getOnlinePriceAtCabinStr(int index) const; // the sale price without decimals
    std::string getDisplayPriceAtCabinStr(int index) const;
    std::string getNoticeAtCabinStr(int index) const;
    std::string getCabinNameAtCabin(int index) const;
    std::string getCabinLabelAtCabin(int index) const; // "S", else the display name
    // Chooses a copy of the cabin at that place of the list as it stands; nothing out of range.
    void setChooseCabinIndex(int index);
    // Chooses the first cabin of the sorted list whose label (level on a domestic route, else
    // fare class) is the text; nothing for an empty text or no cabins.
    void setChooseCabinByStr(const std::string& label);

    // Three-way orders (-1 puts `a` first). Flights without a usable take-off time go last in
    // the ascending order and first in the descending one; equal keys compare 0.
    static int compareByTakeOffTime(const Flight& a, const Flight& b);
    static int compareByTakeOffTimeDesc(const Flight& a, const Flight& b);
    static int compareByPrice(const Flight& a, const Flight& b);
    static int compareByPriceDesc(const Flight& a, const Flight& b);
    static int compareByPunctuality(const Flight& a, const Flight& b);
    static int compareByPunctualityDesc(const Flight& a, const Flight& b);
    // Sort codes of the result lists: 0/1 take-off time up/down, 2/3 punctuality, 4/5 price.
    // Stable: equal flights keep the reply's order.
    static void sortFlights(std::vector<Flight>& flights, int sortCode);
};

// The flights of one leg of one search, in reply order.
class FlightProvider {
public:
    int goodsMark = 0; // the leg
    int resvType = 0;
    std::optional<std::vector<Flight>> flights;

    FlightProvider() = default;
    FlightProvider(int resvType, int goodsMark) : goodsMark(goodsMark), resvType(resvType) {}
    static std::shared_ptr<FlightProvider> getInstance();

    // Stamps the list's trip type and leg on the flight.
    void addFlights(Flight flight);
    bool isEmpty() const { return !flights || flights->empty(); }
    std::string getGoodsMarkStr() const;
};

class AirCompanyCarrier {
public:
    static std::string getNameById(int carrierId);
};
