/*
 * Builds the flights, bookings and passengers that the booking tests start from, with defaults so
 * that a test spells out just what it is about. Flights go into a booking first, then passengers
 * join it through the booking's own duplicate check. A booking comes from OrderInfo::init(), so
 * the tests that use one drop the shared OrderInfo when they finish.
 */
#include "tests/classes/flights/booking/BookingFixtures.h"

#include "classes/common/DeviceCalendar.h"

namespace bookingtest {

std::shared_ptr<Flight> flight(const std::string& date, const std::string& area, const std::string& cabin,
                               const std::string& level) {
    auto f = std::make_shared<Flight>();
    f->date = date;
    f->NO0 = "LY1201";
    f->segmentId = "LY1201-" + date;
    f->fromCity = "北京";
    f->toCity = "上海";
    f->routeAreaFlag = area;
    FlightCabin c;
    c.cabinName = cabin;
    c.cabinFlag = level;
    c.salePrice = 480;
    c.onlinePrice = 480;
    c.subProdId = "77";
    c.saleSegId = "SEG-" + date;
    f->chooseCabin = c;
    return f;
}

std::shared_ptr<OrderInfo> booking(std::shared_ptr<Flight> out, std::shared_ptr<Flight> back) {
    auto o = OrderInfo::init();
    o->fromFlight = std::move(out);
    o->toFlight = std::move(back);
    // Read from the order, because `out` and `back` are empty after the moves above.
    o->flightType = o->toFlight ? 1 : 0;
    o->isDomesticOrder = o->isDomesticResv();
    o->booker = std::make_shared<Booker>();
    o->booker->name = "联系人";
    o->booker->workTel = "13900000000";
    return o;
}

std::string shift(const std::string& date, int years, int days) {
    auto d = *DeviceCalendar::parse(date, "yyyy-MM-dd");
    // Years move first, then days: ("2027-02-14", -12, 1) gives "2015-02-15". The date must parse,
    // as the result is dereferenced straight away.
    d = DeviceCalendar::add(d, DeviceCalendar::Unit::Year, years);
    return DeviceCalendar::format(DeviceCalendar::addDays(d, days), "yyyy-MM-dd");
}

// Leaves the birthday empty; the rule tests rely on the age coming from the identity number.
Passenger::Ptr domesticAdult(const std::string& name, const std::string& idNumber, const std::string& phone) {
    auto p = std::make_shared<Passenger>();
    p->type = 1;
    p->name = name;
    p->cardType = 1;
    p->cardNo = idNumber;
    p->telephone = phone;
    return p;
}

Passenger::Ptr domesticChild(const std::string& name, int type, const std::string& birthday) {
    auto p = std::make_shared<Passenger>();
    p->type = type;
    p->name = name;
    p->birthday = birthday;
    return p;
}

Passenger::Ptr foreigner(const std::string& family, const std::string& given, int type, const std::string& birthday) {
    auto p = std::make_shared<Passenger>();
    p->type = type;
    p->familyName = family;
    p->personalName = given;
    p->gender = "1";
    p->countryOfIssue = "CN";
    p->country = "CN";
    p->cardType = 2;
    p->cardNo = "E" + family + given;
    p->cardExpiredDate = "2035-01-01";
    p->birthday = birthday;
    p->telephone = "13700000000";
    return p;
}

void add(OrderInfo& o, std::initializer_list<Passenger::Ptr> passengers) {
    for (const auto& p : passengers) {
        // A duplicate makes addPassenger throw, which leaves the counter below untouched. Types
        // other than 1 and 2 count as infants.
        o.addPassenger(p, nullptr);
        (p->type == 1 ? o.adultNum : p->type == 2 ? o.childNum : o.infantNum)++;
    }
}

} // namespace bookingtest
