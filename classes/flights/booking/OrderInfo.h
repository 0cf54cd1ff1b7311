#pragma once
// The booking state: everything one booking needs from the choice of a cabin until the order
// is submitted — the chosen flights, the passengers of each leg with their counts, the contact,
// the products offered, the fares and totals the host returned, the reference lists the forms
// reuse and the flags the submission needs. It computes no price: fares and products come from
// the host through the booking data centre.
//
// The shared booking state is the most recently begun one (`init()`), which the side screens
// reach through `getInstance()`. A booking state made by plain construction stays private, so a
// helper or a test can hold one without taking over the booking in progress.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/flights/booking/Passenger.h"
#include "classes/passengers/CardType.h"
#include "classes/passengers/Country.h"
#include "classes/flights/products/ProductOffers.h"
#include "classes/flights/products/SupportService.h"
#include "classes/flights/search/Flight.h"

class SpecialPassengerApply;

class OrderInfo {
public:
    int flightType = 0; // 0 one way, 1 round trip
    std::shared_ptr<Flight> fromFlight;
    std::shared_ptr<Flight> toFlight; // read only on a round trip
    bool isDomesticOrder = false;
    // Unset until the first is added (outbound) or the order is prepared (return).
    std::optional<Passenger::List> firstPassengers;
    std::optional<Passenger::List> secondPassengers;
    int adultNum = 0, childNum = 0, infantNum = 0;
    bool ifMail = false, ifPrint = false;
    std::shared_ptr<ForceBuyAccIns> forceBuyAccIns;
    std::shared_ptr<SupportService> supportService;
    bool autoCheckIn = false;
    std::string ifYhPolicy; // "Y" once the SMS check passed or is not required
    double discountResvPrice = 0;
    std::shared_ptr<Booker> booker;
    std::vector<Country> nationalityList;            // once loaded
    std::optional<std::vector<CardType>> cardTypeList; // of the current route kind, once loaded
    nlohmann::json FrequentFlyerDic = nlohmann::json::object();
    std::string totalPrice, totalFuelFee, totalPortPrice;
    std::string cardTypePragram; // "100" domestic, "001" international, "010" regional
    std::optional<Passenger::List> emptyBirthdayPassengers;
    std::optional<std::vector<std::shared_ptr<SpecialPassengerApply>>> oldPassengers;
    bool isNeedCheckBirthday = false;
    int buyFirstBagCount = 0, buySecondBagCount = 0;
    std::vector<std::string> firstOverBaggageChooseArray, secondOverBaggageChooseArray;
    bool isActiveCabin = false; // promotion fare
    std::string expendFiled;    // the product reply's add-on token
    bool orderDisplayVCBack = false;

    // The shared booking state; a new, empty one when none was begun.
    static std::shared_ptr<OrderInfo> getInstance();
    // Begins a booking: a new state that becomes the shared one.
    static std::shared_ptr<OrderInfo> init();
    // Names booking's document types and countries (lists, caches, requests) as the sources of
    // the document-type and country pickers, which other screens open too (registration, the
    // loyalty forms, saved passengers). Done at start-up, and by the first booking state.
    static void registerReferenceSources();

    // Legs ("" without the flight unless noted).
    std::string getFirstFlightDate() const;  // "yyyyMMdd"
    std::string getSecondFlightDate() const;
    std::string getFlightTakeoffDate() const; // as the flight holds it
    std::string getSecondFlightTakeoffDate() const;
    static std::string getFlightNo(const Flight* flight);
    static std::string getFlightFromTime(const Flight* flight);
    static std::string getFlightFromAirport(const Flight* flight);
    static std::string getFlightFromCity(const Flight* flight);
    static std::string getFlightArrivalDate(const Flight* flight);
    static std::string getFlightArrivalAirport(const Flight* flight);
    static std::string getFlightToCity(const Flight* flight);
    std::optional<std::string> getFirstSegmentId() const; // nothing without the flight
    std::optional<std::string> getSecondSegmentId() const;
    std::string getFirstCabinName() const;
    std::string getSecondCabinName() const;
    std::string getFirstFlightRouteId() const;
    std::string getSecondFlightRouteId() const;
    int getFirstFlightRouteFlag() const; // -1 without the flight
    int getSecondFlightRouteFlag() const;
    std::string getFirstFlightRouteAreaFlag() const;
    std::string getSecondFlightRouteAreaFlag() const;
    double getFirstAdultPrice() const;
    double getSecondAdultPrice() const;
    double getFirstChildPrice() const;
    double getSecondChildPrice() const;
    double getFirstInfantPrice() const;
    double getSecondInfantPrice() const;

    // Route kind: every leg of the trip has that area flag.
    bool isDomesticResv() const;
    bool isAreaResv() const;
    bool isInternationalResv() const;
    bool isLowerDiscount() const;

    // Passenger lists; a duplicate raises "您的乘机人列表中已有相同证件号与姓名的乘客！".
    void addPassenger(const Passenger::Ptr& first, const Passenger::Ptr& second);
    bool addFirstPassenger(const Passenger::Ptr& passenger);
    bool addSecondPassenger(const Passenger::Ptr& passenger);
    bool modifyPassenger(int index, const Passenger::Ptr& passenger);
    bool modifySecondPassenger(int index, const Passenger::Ptr& passenger);

    // Products offered (nothing while no products reply arrived).
    bool isIfAccins() const;
    std::shared_ptr<Insurance> getJWIns(int passengerType) const;
    bool isIfJWIns() const;
    bool isIfAdultJWIns() const;
    bool isIfChildJWIns() const;
    bool isIfInfantJWIns() const;
    double getAdultJWInsPrice() const;
    double getChildJWInsPrice() const;
    double getInfantJWInsPrice() const;
    bool isIfFirstNumBag() const;
    bool isIfSecondNumBag() const;
    std::optional<std::string> getFirstNumBagDes() const;
    std::optional<std::string> getSecondNumBagDes() const;
    static bool hasOnlineCheckInBag(const SupportService::CheckInList* list);
    bool isIfFirstOnlineCheckInBag() const;
    bool isIfSecondOnlineCheckInBag() const;
    std::shared_ptr<CheckIn> getFirstOnlineCheckIn() const;
    std::shared_ptr<CheckIn> getSecondOnlineCheckIn() const;
    bool hasOrderFirstSuperSeat() const;
    bool hasOrderSecondSuperSeat() const;
    bool canBuyFirstOverBaggage() const;
    bool canBuySecondOverBaggage() const;
    SupportService::BaggageList getFirstOverBaggageArray() const;
    SupportService::BaggageList getSecondOverBaggageArray() const;
    std::vector<std::string> getFirstOverBaggageChooseArray() const;
    std::vector<std::string> getSecondOverBaggageChooseArray() const;

    // Products attached to one passenger; true when the preconditions held.
    bool reserveAccIns(const Passenger::Ptr& passenger, const std::shared_ptr<Insurance>& insurance);
    bool reserveFirstAccIns(const Passenger::Ptr& passenger);
    bool reserveSecondAccIns(const Passenger::Ptr& passenger);
    bool reserveJWIns(const Passenger::Ptr& passenger);
    bool cancelReserveJWIns(const Passenger::Ptr& passenger);
    bool reserveNumBag(const Passenger::Ptr& passenger, int slot);
    bool reserveCheckIn(const Passenger::Ptr& passenger, const std::shared_ptr<CheckIn>& checkIn);
    bool reserveFirstOnlineCheckIn(const Passenger::Ptr& passenger);
    bool reserveSecondOnlineCheckIn(const Passenger::Ptr& passenger);
    bool buyFirstSuperSeatPackage(const Passenger::Ptr& passenger);
    bool buySecondSuperSeatPackage(const Passenger::Ptr& passenger);
    bool reserveOverBaggage(const Passenger::Ptr& passenger, const std::shared_ptr<OverBaggageFee>& choice);

    // After a successful submission: no passengers, no counts; flights, contact and products stay.
    void clearOrderInfo();

    // Booking rules: each raises the first rule broken.
    bool checkReservationInfoInfact() const;
    bool checkFirstReservationInfoInfact() const;
    bool checkReservationRules(bool checkPassengerCount) const;
    bool checkPassengerNum() const;
    // Side steps before submission.
    bool isMissBirthday();
    // The declarations of the passengers over 70 (simplified Chinese only); an order without
    // any leaves no list behind.
    bool isExistOldPassenger();

    // Prepares the passengers for the order document: return-leg copies and products rebuilt.
    void buyAddedService();
    void resvNumBag(int count);
    void resvSecondNumBag(int count);
    nlohmann::json getAdultInfo() const;
    nlohmann::json getChildInfo() const;
    nlohmann::json getInfantInfo() const;
    nlohmann::json getAdultInfoS() const;
    nlohmann::json getChildInfoS() const;
    nlohmann::json getInfantInfoS() const;
    nlohmann::json getSpecialPassenger() const;
    int getIfPrintFlag() const;
    // The add-on token as the order sends it.
    std::string expendFieldForOrder() const;

private:
    bool modifyIn(std::optional<Passenger::List>& list, int index, const Passenger::Ptr& passenger);
    void resvNumBagOn(const std::optional<Passenger::List>& list, int count, int slot);
    bool buySuperSeatPackage(const Flight* flight, const Passenger::Ptr& passenger) const;
    static nlohmann::json infoOf(const std::optional<Passenger::List>& list, int type);
};
