#pragma once
// One air order as the order list and detail replies describe it: number, dates, route and
// money texts, the legs for display, the flags that decide which actions the order screens
// offer, and its tickets. The same record is the payment hand-off: whoever opens the payment
// screen fills the hand-off fields (last below), which no reply fills. Built once from a reply
// dictionary with the reply key of the request's key pair; the contact and order number arrive
// sealed and are held in clear.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/flights/orders/AirTicket.h"

class AirOrder {
public:
    bool canCanCel = false;
    bool canChangeFlight = false;
    bool canCheckIn = false;
    bool canChooseSeat = false;
    bool canRefund = false;
    bool canSecondCheckIn = false;
    std::string checkInNum;
    int companyId = 0;
    std::string companyName;
    int convertMoneyClassId = 0;
    std::string exchangeRate;
    bool existNotPayFlightChange = false;
    bool existNotPayXprod = false;
    bool existNotPayXprodWithoutOnlineCheckIn = false;
    std::string firstDestInfo, firstDestTime, firstFlightLabel, firstFlightNo;
    std::string firstOrderMoney, firstOrderMoneyDisplay, firstOriInfo, firstOriginAirportCode;
    int firstSegHeadId = 0;
    std::string firstTakeOffTime, firstUnPaySubOrderNo;
    bool ifHasServiceNoticeCTU = false;
    bool ifHasServiceNoticeSHA = false;
    std::string linkmanName;
    std::string moneyClassCode;
    int moneyClassId = 0;
    bool needPay = false;
    bool needSecondPay = false;
    std::string orderDate;
    std::string orderMoney, orderMoneyDisplay;
    std::string orderNo;
    std::string orderStatusDescript;
    int orderType = 0; // 1 one way, 2 round trip
    std::string payDate;
    std::string secondDestInfo, secondDestTime, secondFlightNo, secondOriInfo, secondTakeOffTime;
    std::string secondFlightLabel, secondOrderMoney, secondOrderMoneyDisplay;
    int secondSegHeadId = 0;
    std::string serviceNotice;
    std::optional<std::vector<nlohmann::json>> serviceNoticeKeys;
    std::string tbOrderMoney;
    int thirdSegHeadId = 0;
    int ticketOrderSum = 0;
    std::optional<std::vector<AirTicket>> tickets; // absent unless the reply lists one
    std::string workTel;
    std::string firstFlightDateDisplay, firstFlightWeekDisplay;
    int remainTimeSec = 0;
    std::string secondFlightDateDisplay, secondFlightWeekDisplay;
    std::string originDestCity;
    int payFlag = 0;
    std::string xprodNoPayMoneyDisplay;
    bool orderCanBuyXprod = false;

    // Payment hand-off.
    std::optional<std::string> flightBgAppId;
    std::optional<std::string> totalFee;
    std::optional<std::string> orderSigFlag; // "0" ticket order, "1" product sub-order, "2" flight change
    std::optional<std::string> orderSig;
    std::optional<std::string> type; // "1" ticket order, "4" product sub-order, "2" flight change

    static AirOrder initAirOrderWithDic(const nlohmann::json& dic, const std::string& pwd);
};
