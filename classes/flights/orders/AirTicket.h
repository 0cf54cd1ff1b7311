#pragma once
// One ticket of an air order: one passenger on one leg, with the document, the leg's places and
// times, the fare and its fees, its own refund and change flags and the products booked on it.
// Built once from a reply element; the name, document and order number arrive sealed under the
// order's reply key and are held in clear.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/flights/products/XprodBeanOfGetSubProd.h"

class AirTicket {
public:
    bool canChangeFlight = false;
    std::string cardNo;
    int cardTypeId = 0;
    std::string cardTypeName;
    std::string checkInNum;
    std::string destAirport, destAirportCode, destAirportPY;
    std::string destCity, destCityCode, destCityPY;
    std::string destDate, destTime, destTimeSys;
    std::string familyName;
    std::string flightNo;
    std::string flightStatusDescript;
    std::string fuelPrice, fuelPriceDisplay;
    bool ifBanche = false;
    bool ifCanCancelOverBaggage = false;
    bool ifCanSecondCheckIn = false;
    bool ifCanXuanzuo = false;
    bool ifCanZhiji = false;
    std::string insFee, insFeeDisplay;
    std::string jtAriport1, jtAriport1Code, jtAriport1PY;
    std::string jtAriport2, jtAriport2Code, jtAriport2PY;
    std::string jtCity1, jtCity1Code, jtCity1PY;
    std::string jtCity2, jtCity2Code, jtCity2PY;
    std::string moneyClassCode;
    int moneyClassId = 0;
    std::string orderHeadId;
    std::string orderNo;
    std::string oriDate, oriTime, oriTimeSys;
    std::string originAirport, originAirportCode, originAirportPY;
    std::string originCity, originCityCode, originCityPY;
    std::string otherFy, otherFyDisplay;
    std::string overBaggageWeight;
    std::string payGateFy, payGateFyDisplay;
    std::string personalName;
    std::string portPay, portPayDisplay;
    std::string seatName;
    std::string seatNo;
    int segHeadId = 0;
    int sex = 0;
    bool ticketCanRefund = false;
    std::string ticketMoney, ticketMoneyDisplay;
    int ticketOrderType = 0; // 1 the outbound leg, any other the return leg
    std::string ticketStatusDescript;
    std::string tktNo;
    std::string tktPrice, tktPriceDisplay;
    std::string xprodFee, xprodFeeDisplay;
    std::string displayFamilyName;
    // Absent unless the reply lists at least one product.
    std::optional<std::vector<XprodBeanOfGetSubProd>> xprodBeanOfGetSubProdBooked3s;

    static AirTicket initAirTicketWithDic(const nlohmann::json& dic, const std::string& pwd);
};
