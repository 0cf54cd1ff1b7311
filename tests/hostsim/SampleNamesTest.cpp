// The host names airports and cities as the airline would, in the request's language: an
// airport by its own name where the client writes it after its city, with its city where it
// stands alone, and the airport picker's cities filed under letters of that language.
#include <gtest/gtest.h>
#include <httplib.h>

#include "hostsim/FakeHost.h"
#include "hostsim/Request.h"
#include "hostsim/protocol/BookingRoutes.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "hostsim/protocol/FlightStatusRoutes.h"
#include "hostsim/protocol/HostCipher.h"
#include "hostsim/protocol/SpecialFareRoutes.h"
#include "hostsim/sample/Accounts.h"
#include "hostsim/sample/SampleOrders.h"
#include "hostsim/sample/SampleTimetable.h"
#include "tests/hostsim/RouteCalls.h"

namespace hostsim {
namespace {

using nlohmann::json;

struct Language {
    const char* lang;
    const char* capital;     // Beijing's airport, written after the city
    const char* capitalFull; // the same standing alone
    const char* hongqiao;    // Shanghai's first airport without the word for airport
    const char* pudong;
    const char* macauLetter; // the picker's index letters
    const char* tokyoLetter;
    const char* osaka;
};
constexpr Language kLanguages[] = {
    {"zh_CN", "首都机场", "北京首都机场", "虹桥", "浦东", "A", "D", "大阪"},
    {"zh_HK", "首都機場", "北京首都機場", "虹橋", "浦東", "A", "D", "大阪"},
    {"en_US", "Capital Airport", "Beijing Capital Airport", "Hongqiao", "Pudong", "M", "T", "Osaka"},
    {"ja_JP", "首都空港", "北京首都空港", "虹橋", "浦東", "M", "T", "大阪"},
};

class SampleNames : public ::testing::Test {
protected:
    std::string sealed(const std::string& text) const {
        return cipher.encryptField(text, HostCipher::shorten(sampleKeyPair().first));
    }

    const HostCipher cipher{bundleCipherKeys()};
};

TEST_F(SampleNames, AnAirportFollowsItsCityOnceInEveryLanguage) {
    FlightSearchHost search(bundleCipherKeys(), sampleKeyPair());
    SpecialFareHost specials(bundleCipherKeys(), sampleKeyPair());
    OrderStore store;
    BookingHost booking(bundleCipherKeys(), sampleKeyPair(), store);
    const std::string day = sampleAddDays(sampleToday(), 3);
    for (const auto& l : kLanguages) {
        SCOPED_TRACE(l.lang);
        // The search's flights: the client joins the city and the airport.
        const json flights = replyOf(search.flights(
            formOf({{"fctc", sealed("PEK")}, {"tctc", sealed("SHA")}, {"fd", sealed(day)}, {"lang", l.lang}})));
        ASSERT_FALSE(flights["flightQueryList"].empty());
        const json& flight = flights["flightQueryList"][0];
        EXPECT_EQ(flight["tkAirport"], l.capital);
        EXPECT_EQ(flight["tkAirport"].get<std::string>().find(flight["tkCity"].get<std::string>()), std::string::npos)
            << "the client writes the city before it";

        // A special fare's tickets name both airports beside their cities; the flight a ticket
        // books speaks the request's language too.
        for (const auto& [from, airport] : {std::pair{"SHA", l.hongqiao}, std::pair{"PVG", l.pudong}}) {
            const json tickets = replyOf(specials.tickets(formOf({{"departureCityCode", sealed(from)},
                                                                  {"destinationCityCode", sealed("CTU")},
                                                                  {"dateRange", "7"},
                                                                  {"isnew", "y"},
                                                                  {"lang", l.lang}})));
            ASSERT_EQ(tickets["statusCode"], "Y") << from;
            EXPECT_EQ(tickets["specialPassengerTicketList"][0]["oriAirportName"], airport);
            EXPECT_FALSE(tickets["specialPassengerTicketList"][0]["destAirportName"].get<std::string>().empty());
        }
        const json special = replyOf(booking.specialFlight(formOf({{"departureCityCode", sealed("PEK")},
                                                                   {"destinationCityCode", sealed("SHA")},
                                                                   {"flightDate", day},
                                                                   {"isnew", "y"},
                                                                   {"lang", l.lang}})));
        ASSERT_EQ(special["statusCode"], "Y");
        EXPECT_EQ(special["flightQueryBean"]["tkAirport"], l.capital);

        // The destinations by departure: every city in the request's language.
        const json cities = replyOf(specials.cities(formOf({{"lang", l.lang}})))["specialTicketDic"]["SHA"];
        bool osaka = false;
        for (const auto& row : cities)
            if (row["arrCityCode"] == "OSA") {
                osaka = true;
                EXPECT_EQ(row["arrCityName"], l.osaka);
            }
        EXPECT_TRUE(osaka);
    }
}

TEST_F(SampleNames, FlightStatusAndItsAirportPickerSpeakTheRequestsLanguage) {
    FakeHost host;
    installFlightStatus(host);
    host.start();
    httplib::Client client("127.0.0.1", host.port());
    const auto post = [&](const char* path, const httplib::Params& form) {
        const auto res = client.Post(std::string("/") + path, form);
        EXPECT_TRUE(res);
        return res ? json::parse(res->body) : json();
    };
    const auto has = [](const json& entries, const char* code) {
        for (const auto& e : entries)
            if (e["cityCode"] == code) return true;
        return false;
    };
    for (const auto& l : kLanguages) {
        SCOPED_TRACE(l.lang);
        const json picker = post(kAirportCityPath, {{"lang", l.lang}});
        EXPECT_TRUE(has(picker.value(l.macauLetter, json::array()), "MFM")) << picker.dump();
        EXPECT_TRUE(has(picker.value(l.tokyoLetter, json::array()), "TYO"));
        std::string beijing, shanghai;
        for (const auto& [letter, entries] : picker.items())
            for (const auto& e : entries) {
                EXPECT_EQ(letter.size(), 1u);
                if (e["cityCode"] == "PEK") {
                    beijing = e["cityName"];
                    EXPECT_EQ(e["airportNameEn"], "Beijing Capital Airport");
                }
                if (e["cityCode"] == "SHA") shanghai = e["cityName"];
            }

        // A route by the names the picker gave: each flight's airports with their cities.
        const json status = post(kFlightStatusPath, {{"depCity", beijing}, {"desCity", shanghai}, {"lang", l.lang}});
        ASSERT_EQ(status["statusCode"], "Y");
        ASSERT_FALSE(status["flightDynamicList"].empty());
        for (const auto& f : status["flightDynamicList"]) EXPECT_EQ(f["flightDepAirport"], l.capitalFull);
    }
}

} // namespace
} // namespace hostsim
