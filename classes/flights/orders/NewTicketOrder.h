#pragma once
// One ticket of a new order as the booking confirmation reads it: fewer fields sealed than the
// order screens' ticket (the document number and the names only), integer host codes, and a
// product list that is always there, empty when none was booked.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/flights/products/XprodBeanOfGetSubProd.h"

class NewTicketOrder {
public:
    int ticketOrderType = 0; // 1 the outbound leg, otherwise the return leg
    bool isCanChangeFlight = false;
    bool isTicketCanRefund = false;
    std::string oriDate, ticketStatusDescript, flightStatusDescript, orderNo, flightNo;
    int flightStatus = 0;
    std::string segHeadId, orderHeadId;
    int lcHeadId = 0;
    std::string oriTime;
    int oriTimeSys = 0;
    std::string destTime;
    int destTimeSys = 0;
    std::string originCityCode, destCityCode, originAirportCode, destAirportCode;
    std::string jtCity1Code, jtAriport1Code, jtCity2Code, jtAriport2Code;
    std::string originCity, destCity, originAirport, destAirport;
    std::string jtCity1, jtAriport1, jtCity2, jtAriport2;
    std::string originCityPY, destCityPY, originAirportPY, destAirportPY;
    std::string jtCity1PY, jtAriport1PY, jtCity2PY, jtAriport2PY;
    int tktFlag = 0;
    std::string tktNo, cardTypeId, cardNo, familyName, personalName;
    int sex = 0;
    std::string seatName, seatNo;
    int overBaggageWeight = 0;
    std::string tktPrice, fuelPrice, portPay, insFee, otherFy, xprodFee, payGateFy, ticketMoney;
    int moneyClassId = 0;
    std::string moneyClassCode;
    int ifCanZhiji = 0, ifCanXuanzuo = 0, ifCanCancelOverBaggage = 0, ifBanche = 0;
    bool isCanSecondCheckIn = false;
    std::string checkInNum, welcomeWord, cabinDisplay;
    std::string tktPriceDisplay, portPayDisplay, fuelPriceDisplay, insFeeDisplay, xprodFeeDisplay,
        ticketMoneyDisplay;
    std::string displayFamilyName, otherFyDisplay;
    std::vector<XprodBeanOfGetSubProd> xprodBeans;
    std::string orderMoney; // declared, never filled

    // `pwd` is the reply key (the shortened second text of the query's key pair).
    static NewTicketOrder fromReply(const nlohmann::json& dic, const std::string& pwd);
};
