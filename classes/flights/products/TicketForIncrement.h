#pragma once
// One segment of one passenger of a paid order with the offers for it, in reply order (never
// none), and the passengers of an offers reply with their segments.
#include <string>
#include <vector>

#include "classes/flights/products/IncrementService.h"

struct TicketForIncrement {
    std::string originCity;
    std::string destCity;
    int goBackType = 0; // 1 outbound, 2 return
    std::vector<IncrementServicePtr> incrementServices;
};

struct IncrementPerson {
    std::string personName; // "name;position in the reply's list"
    std::vector<TicketForIncrement> personTickets; // outbound first

    // The name before the first ";".
    std::string displayName() const { return personName.substr(0, personName.find(';')); }
};

// The offers of an order: passengers with at least one segment of offers, and the currency of
// the prices (empty when no passenger has offers).
struct IncrementOffers {
    std::vector<IncrementPerson> persons;
    std::string moneyClassId;
};
