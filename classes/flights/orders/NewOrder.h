#pragma once
// An order and its tickets as the order-detail query returns them right after a booking: what
// the order confirmation shows (legs, passengers and their fares, booked products, the service
// notice, the time left to pay). The passengers' names and document numbers arrive enciphered
// under the query's reply key and are held here in clear; nothing is stored on the device.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/flights/products/XprodBeanOfGetSubProd.h"

class NewTicketOrder {
public:
    int ticketOrderType = 0; // 1 the outbound leg, otherwise the return leg
    bool isCanChangeFlight = false, isTicketCanRefund = false;
    std::string oriDate, ticketStatusDescript, flightStatusDescript, orderNo, flightNo;
    int flightStatus = 0;
    std::string segHeadId, orderHeadId;
    std::string oriTime, destTime;
    std::string originCity, destCity, originAirport, destAirport;
    std::string tktNo, cardTypeId;
    std::string cardNo, familyName, displayFamilyName; // deciphered
    std::string personalName;
    int sex = 0;
    std::string seatName, seatNo;
    std::string tktPrice, fuelPrice, portPay, insFee, otherFy, xprodFee, ticketMoney;
    int moneyClassId = 0;
    std::string moneyClassCode, welcomeWord, cabinDisplay;
    std::string tktPriceDisplay, portPayDisplay, fuelPriceDisplay, insFeeDisplay, xprodFeeDisplay, ticketMoneyDisplay,
        otherFyDisplay;
    std::vector<XprodBeanOfGetSubProd> xprodBeans;

    // One element of the order's "tickets"; the enciphered fields under `replyKey`.
    static NewTicketOrder fromReply(const nlohmann::json& ticket, const std::string& replyKey);
};

class NewOrder {
public:
    int oneLineTickertOrderNo = 0; // outbound tickets, counted by setTickets()
    std::string firstOriginAirportCode;
    std::string showNo;
    std::string firstDestInfo, firstFlightDateDisplay, firstFlightWeekDisplay, firstOriInfo, firstFlightNo,
        firstTakeOffTime, firstDestTime;
    std::string secondDestInfo, secondFlightDateDisplay, secondFlightWeekDisplay, secondOriInfo, secondFlightNo,
        secondTakeOffTime, secondDestTime;
    std::string orderNo, orderDate, orderStatusDescript, companyName, moneyClassCode;
    int moneyClassId = 0, ticketOrderSum = 0, orderType = 0;
    std::string orderMoney, serviceNotice, remainTimeSec, orderMoneyDisplay;
    bool isNeedPay = false;

    const std::vector<NewTicketOrder>& tickets() const { return tickets_; }
    // Stores the list and recounts the outbound tickets.
    void setTickets(std::vector<NewTicketOrder> tickets);

    // The whole detail reply (its "order" and the top-level "firstOriginAirportCode").
    static NewOrder fromReply(const nlohmann::json& reply, const std::string& replyKey);

private:
    std::vector<NewTicketOrder> tickets_;
};
