#pragma once
// A new order as the booking confirmation reads it right after a booking: the legs, the
// passengers with their fares and products, the service notice and the time left to pay. Not
// tied to payment: paying fetches the order again as an AirOrder.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/flights/orders/NewTicketOrder.h"

class NewOrder {
public:
    int oneLineTickertOrderNo = 0; // outbound tickets, counted by setTickets
    std::string firstOriginAirportCode;
    std::string showNo = "1";
    std::string firstDestInfo, firstFlightDateDisplay, firstFlightWeekDisplay, firstFlightLabel;
    std::string firstOrderMoney, firstOrderMoneyDisplay, firstOriInfo, firstFlightNo, firstTakeOffTime,
        firstDestTime;
    std::string secondDestInfo, secondFlightDateDisplay, secondFlightWeekDisplay, secondOriInfo, secondFlightNo,
        secondTakeOffTime, secondDestTime;
    std::string secondFlightLabel, secondOrderMoney, secondOrderMoneyDisplay;
    std::string orderNo, orderDate, orderStatusDescript, companyName, moneyClassCode;
    int moneyClassId = 0;
    std::string convertMoneyClassId;
    int ticketOrderSum = 0;
    int orderType = 0;
    std::string orderMoney;
    bool isExistNotPayXprod = false, isExistNotPayFlightChange = false, isNeedSecondPay = false,
         isCanChangeFlight = false, isCanCanCel = false, isCanRefund = false, isNeedPay = false,
         isCanCheckIn = false, isCanChooseSeat = false;
    std::string serviceNotice, tbOrderMoney, exchangeRate;
    std::string remainTimeSec; // the countdown starts from its integer value
    std::string orderMoneyDisplay;
    // Declared, never filled.
    std::string firstSegHeadId, secondSegHeadId, thirdSegHeadId, checkInNum, firstUnPaySubOrderNo, orderSig,
        orderSigFlag, idSb;
    bool isCanCelFlightChange = false, isCanSecondCheckIn = false, isExistNotPayXprodWithoutOnlineCheckIn = false;

    const std::vector<NewTicketOrder>& tickets() const { return tickets_; }
    // Stores the list and counts its outbound tickets again from 0.
    void setTickets(std::vector<NewTicketOrder> tickets);

    // From a successful detail reply (its "order" object and the top-level airport code).
    static NewOrder fromReply(const nlohmann::json& reply, const std::string& pwd);

private:
    std::vector<NewTicketOrder> tickets_;
};
