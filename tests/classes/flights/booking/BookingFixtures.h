#pragma once
// Small bookings for the booking tests: flights with a chosen fare and passengers of each kind.
#include <memory>
#include <string>

#include "classes/flights/booking/OrderInfo.h"

namespace bookingtest {
// A flight on "yyyy-MM-dd" with its chosen fare class and cabin level.
std::shared_ptr<Flight> flight(const std::string& date, const std::string& area = "1", const std::string& cabin = "Y",
                               const std::string& level = "Y");
// A booking begun as the shared one (one way, or a round trip when `back` is given).
std::shared_ptr<OrderInfo> booking(std::shared_ptr<Flight> out, std::shared_ptr<Flight> back = nullptr);
// "yyyy-MM-dd" of `date` moved by years and days.
std::string shift(const std::string& date, int years, int days = 0);
Passenger::Ptr domesticAdult(const std::string& name, const std::string& idNumber, const std::string& phone = "13800000000");
Passenger::Ptr domesticChild(const std::string& name, int type, const std::string& birthday);
Passenger::Ptr foreigner(const std::string& family, const std::string& given, int type, const std::string& birthday);
// Adds the passengers and counts them by type.
void add(OrderInfo& o, std::initializer_list<Passenger::Ptr> passengers);
} // namespace bookingtest
