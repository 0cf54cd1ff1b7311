#pragma once
// The smaller offers of a booking's product reply: online check-in, extra baggage, numbered
// bags, meals, and which legs make accident insurance compulsory. Plain records, filled by the
// product parser (XProdFactory) and read by the booking state and the product rows.
#include <string>

// The online check-in service of one leg; also the row model of the check-in switch.
class CheckIn {
public:
    std::string checkInId;     // product id ("subProdId")
    std::string checkInName;   // display text with its terms link
    double subProdPrice = 0;
    std::string subProdTypeId; // empty: not bookable
    bool hadBuy = false;
    int checkInRoute = 0;      // 0 outbound, 1 return
};

// One extra-baggage choice of one leg; each leg's list starts with the no-extra-baggage choice.
class OverBaggageFee {
public:
    std::string overBaggageTitle;     // row text with its terms link
    std::string weight;               // "0" for the no-extra-baggage choice
    std::string overBaggageDes;       // the row button's text
    std::string chooseOverBaggageDes; // the text in the picker
    int overBaggageRoute = 0;         // 0 outbound, 1 return
    std::string overBaggageId;        // "6" when the reply names none
    bool isCanBuy = false;
};

// One numbered-bag offer; each leg's list starts with an empty one standing for none.
class NumBag {
public:
    std::string subProdId;
    std::string subProdName;
    std::string xProdDisplay;
    std::string subProdPrice;
};

// One meal offer (the booking reply carries none).
class RepastFee {
public:
    std::string index;
    std::string prodName;
    float price = 0;

    std::string toString() const;
    static int getRepastFeeXpoadId() { return 19; }
};

// Whether accident insurance is compulsory per leg, with the host's prompt for each.
class ForceBuyAccIns {
public:
    bool isForceBuyAccInsByFirstRoute = false;
    bool isForceBuyAccInsBySecondRoute = false;
    bool isForceBuyAccInsByThirdRoute = false;
    std::string firstRoutePromptMsgByForceBuyAccIns;
    std::string secondRoutePromptMsgByForceBuyAccIns;
    std::string thirdRoutePromptMsgByForceBuyAccIns;
};
