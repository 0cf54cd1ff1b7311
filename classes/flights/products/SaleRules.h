#pragma once
// Which add-on products a booking can sell to one passenger, as fresh row models for the product
// rows under that passenger, with their starting state: a passenger being added (none given)
// starts with everything taken; an existing passenger gets back the choices kept on it. The rules
// read the shared booking state and its product offers and never change the offers, except that
// a leg's no-extra-baggage choice handed out as a row is marked with its leg.
//
// Passenger types: 1 adult, 2 child, 3 infant. Each rule class also writes the rows' state back
// into a passenger when its page is confirmed, so that every page keeps the choices the same way.
#include <memory>
#include <vector>

#include "classes/flights/booking/Passenger.h"
#include "classes/flights/products/Insurance.h"
#include "classes/flights/products/ProductOffers.h"

class InsuranceProduct {
public:
    using Rows = std::vector<std::shared_ptr<Insurance>>;

    // Accident insurance of the outbound leg, then of the return leg on a round trip (0 to 2
    // rows, for every passenger type). A leg the host made compulsory is on and cannot be
    // switched off. Each row carries its leg in `jWInsuranceType` (0 outbound, 1 return).
    static Rows setAdditionalProduct(const Passenger::Ptr& passenger);
    // Insurance by passenger type is offered for this type.
    static bool canSaleJWins(int passengerType);
    // The insurance for the passenger type (0 or 1 row).
    static Rows setJWInsuranceProduct(const Passenger::Ptr& passenger, int passengerType);
    // The same row, showing the offer text of another passenger type.
    static std::shared_ptr<Insurance> changeJWInsurancePrice(std::shared_ptr<Insurance> row, int passengerType);
    // Keeps the rows' switches on the passenger: each accident row on the flag of its own leg,
    // the row of insurance by passenger type on the outbound flag.
    static void keepChoices(Passenger& passenger, const Rows& rows);
};

class OverBaggageProduct {
public:
    using Rows = std::vector<std::shared_ptr<OverBaggageFee>>;

    // The passenger's extra-baggage choice of each leg that sells it (0 to 2 rows, none for an
    // infant): the choice kept on the passenger, else the leg's no-extra-baggage choice. The
    // rows are the offers themselves.
    static Rows setOverBaggageProduct(const Passenger::Ptr& passenger, int passengerType);
    static bool canSaleOverBaggage(int passengerType);
    // Keeps each row as the choice of its leg.
    static void keepChoices(Passenger& passenger, const Rows& rows);
};

class CheckInProduct {
public:
    using Rows = std::vector<std::shared_ptr<CheckIn>>;

    // Online check-in of each leg that sells it (0 to 2 rows, none for an infant).
    static Rows setAdditionalProduct(const Passenger::Ptr& passenger, int passengerType);
    static bool canSaleSupportCheckIn(int passengerType);
    // Keeps each row's switch as the choice of its leg.
    static void keepChoices(Passenger& passenger, const Rows& rows);
};
