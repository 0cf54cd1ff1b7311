#pragma once
// The people on a booking: the order passenger (one traveller of one leg, with the identity
// data the host needs, the add-on choices per leg and the products attached at submission),
// the booking contact, and an address-book entry as the contact picker lists it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/flights/products/ExtraProduct.h"
#include "classes/flights/products/Insurance.h"
#include "classes/flights/products/ProductOffers.h"

class FrequentFlyer;

class Passenger {
public:
    using Ptr = std::shared_ptr<Passenger>;
    using List = std::vector<Ptr>;

    int type = 0; // 1 adult, 2 child, 3 infant
    std::string name;                       // Chinese name (domestic bookings)
    std::string familyName, personalName;   // Latin names (other bookings)
    std::string gender;                     // "1" male, "2" female
    std::string countryOfIssue;
    std::string cardExpiredDate;            // "yyyyMMdd" or "yyyy-MM-dd"
    std::string country;                    // nationality
    int cardType = 0;                       // document type id; 1 identity card, 0 none
    std::string cardNo;
    std::string telephone;
    std::string birthday;                   // "yyyyMMdd" or "yyyy-MM-dd"
    bool isOld = false;
    int age = 0;
    std::string auditStatus, auditStatusDisplay;
    // Attached at submission; unset until the first is added.
    std::optional<std::vector<std::shared_ptr<Insurance>>> insurances;
    std::optional<std::vector<std::shared_ptr<ExtraProduct>>> XProd;
    // Per-leg choices, kept on the outbound passenger only.
    bool isCancelFirstInsurance = false, isCancelSecondInsurance = false;
    bool isBuyFirstCheckIn = false, isBuySecondCheckIn = false;
    std::shared_ptr<OverBaggageFee> buyFirstOverBaggage, buySecondOverBaggage;
    bool isFromNet = false;
    bool specialPassengerTag = false;
    std::string userCustId;

    // From a saved passenger: the domestic form gives a document to adults only.
    static Ptr initWithFrequentFlyer(const FrequentFlyer& flyer);

    // Identity data only (no products, no choices).
    void copyBasePassenger(const Passenger& other);
    // Identity data and the other's product lists themselves (shared from then on).
    void copyPassenger(const Passenger& other);

    // "成人", "儿童", "婴儿"; nothing for another type.
    std::optional<std::string> getPassengerTypeLabel() const;
    std::string getNameLabel() const;
    // Adults: the masked document number; children and infants of a domestic booking: the
    // birth date; others: the masked document number.
    std::string getCardNoLabel() const;
    std::string getCardNoLabel(bool domesticBooking) const;
    // The first element that is the same person; -1 when none is.
    int getPassengerIndex(const List& list) const;
    int getPassengerIndex(const List& list, bool domesticBooking) const;
    // Same person: domestic adults by document and name, domestic children and infants by name
    // and birth date, everyone else by document, nationality and Latin names; letter case
    // ignored. The one-argument form asks the shared booking state which kind of booking it is.
    bool isSamePassenger(const Passenger* other) const;
    bool isSamePassenger(const Passenger* other, bool domesticBooking) const;

    // Adds nothing when a product of the same id and add-info is already there.
    void addXProd(std::shared_ptr<ExtraProduct> product);
    bool removeXProd(const std::shared_ptr<ExtraProduct>& product);
    bool clearXProd();
    bool clearXProd(int xprodId);
    // False, adding nothing, when an insurance of the same product id is already there.
    bool addInsurance(std::shared_ptr<Insurance> insurance);
    bool removeInsurance(const std::shared_ptr<Insurance>& insurance);

    // "yyyyMMdd" as "yyyy-MM-dd" (nothing when it is no date); any other text unchanged.
    static std::optional<std::string> coverDateStrFromat(const std::string& text);
    // The passenger as the order document carries it.
    nlohmann::json toJson() const;

    // The booking rules for one passenger with the outbound and return flight dates
    // ("yyyyMMdd", the second empty without a return flight); they raise the first rule broken.
    bool checkFulfilDomesticReservation(const std::string& flightStr, const std::string& backFlightStr) const;
    bool checkFulfilDomesticReservationAdult(const std::string& flightStr, const std::string& backFlightStr) const;
    bool checkFulfilDomesticReservationChild(const std::string& flightStr, const std::string& backFlightStr) const;
    bool checkFulfilDomesticReservationInfant(const std::string& flightStr, const std::string& backFlightStr) const;
    bool checkFulfilInternationReservation(const std::string& flightStr, const std::string& backFlightStr) const;
    bool checkFulfilInternationReservationAdult(const std::string& flightStr, const std::string& backFlightStr) const;
    bool checkFulfilInternationReservationChild(const std::string& flightStr, const std::string& backFlightStr) const;
    bool checkFulfilInternationReservationInfant(const std::string& flightStr, const std::string& backFlightStr) const;
};

// The booking contact.
class Booker {
public:
    std::string memberCode;  // the signed-in customer's id
    std::string loginMobile; // preset phone of the signed-in customer
    std::string loginIP;
    std::string name;        // "linkmanName"
    std::string workTel;     // "linkmanWorkTel": the phone the contact check demands
    std::string personalTel; // "linkmanPrivateTel"
    std::string mobile;      // "linkmanMobile"
    std::string email;       // "linkmanEmail"
    std::string address;     // "linkmanAddr"
    std::string postCode;    // "linkmanZip"

    // A process-wide contact; the booking keeps its own per booking state instead.
    static std::shared_ptr<Booker> getInstance();
    // Raises "Booker: checkBookerRules:" without a name or a phone.
    bool checkBookerRules() const;
    // The "linkMan" object of the order document.
    nlohmann::json toJson() const;
};

// One address-book entry as the contact picker lists it.
class Contacts {
public:
    std::string name;
    std::string phone;
    std::string personNameFirstLetter; // a capital letter or "#"
    std::string firstName, lastName;
    int recordId = 0;
};
