#pragma once
// One insurance offer of a booking: the row model of an insurance switch and, once attached to
// a passenger, the insurance item of that passenger in the order. The offer object is shared
// between the booking's offers and the passengers it is attached to, so a switch flipped on a
// row is seen by both.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

class Insurance {
public:
    int insuranceTag = 0;         // the row's position on the booking page
    std::string insuranceDes;     // display text with the terms link ("insPriceDisplay")
    bool hadBuy = false;          // switched on
    bool isSpecialInsurance = false; // compulsory: cannot be switched off
    int piece = 1;
    int insurCompanyId = 0;       // "insCompId"
    int insurId = 0;              // "insProdId"
    double insPrice = 0;          // "insPrice"
    int insStyle = 0;             // "insType": 1 accident (one leg), 4 by passenger type, 2, 11
    std::string nationFlag, validDays, coverageCode;
    int insurBeneType = 0;
    int wfDayDureMin = 0, wfDayDureMax = 0;
    int travType = 0;             // 1 adult, 2 child, 3 infant; 0 when absent
    int jWInsuranceType = 0;      // 0 from the outbound list, 1 from the return list

    // An offer from one element of an offer list.
    static std::shared_ptr<Insurance> initWithJsonStr(const nlohmann::json& offer);
    // {"insurNum", "insurCompId", "insurProdId", "insurBeneType"}, all texts.
    nlohmann::json toJson() const;
};
