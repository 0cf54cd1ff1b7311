#include "hostsim/sample/SampleData.h"

#include "hostsim/FakeHost.h"
#include "hostsim/protocol/AccountCentreRoutes.h"
#include "hostsim/protocol/AccountRoutes.h"
#include "hostsim/protocol/BookingRoutes.h"
#include "hostsim/protocol/CheckInRoutes.h"
#include "hostsim/protocol/FlightChangeRoutes.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "hostsim/protocol/FlightStatusRoutes.h"
#include "hostsim/protocol/HotelRoutes.h"
#include "hostsim/protocol/UploadServlet.h"
#include "hostsim/protocol/VoiceRoutes.h"
#include "hostsim/sample/Accounts.h"
#include "hostsim/sample/AirportGuideSample.h"
#include "hostsim/sample/Banners.h"
#include "hostsim/sample/CurrencyList.h"
#include "hostsim/sample/HealthSamples.h"
#include "hostsim/sample/Images.h"
#include "hostsim/protocol/OrderRoutes.h"
#include "hostsim/protocol/PaymentRoutes.h"
#include "hostsim/protocol/SubOrderRoutes.h"
#include "hostsim/protocol/SpecialFareRoutes.h"
#include "hostsim/protocol/TaxiRoutes.h"
#include "hostsim/sample/SampleOrders.h"
#include "hostsim/sample/RouteNetwork.h"
#include "hostsim/sample/ShellSamples.h"
#include "hostsim/sample/SamplePassengers.h"
#include "hostsim/sample/SampleExpresses.h"
#include "hostsim/sample/SampleFareWatches.h"
#include "hostsim/sample/WebQrLogin.h"

namespace hostsim {

void installSampleData(FakeHost& host) {
    host.route("GET", "/hostsim/ping", Reply::text(200, "pong"));
    installRouteNetwork(host);
    installCurrencyList(host);
    installUploadServlet(host);
    installWebQrLogin(host);
    installImages(host);
    installBanners(host);
    auto accountBook = installAccounts(host);
    installFlightSearch(host, bundleCipherKeys());
    installShellSamples(host);
    installSamplePassengers(host);
    // Air orders: the demo account's samples, and what bookings submit.
    for (const auto& account : sampleAccounts())
        if (account.loginId == "13800138000") addSampleOrders(sampleOrderStore(), account.userId);
    installOrderRoutes(host, sampleOrderStore(), bundleCipherKeys(), sampleKeyPair());
    auto booking = installBooking(host, bundleCipherKeys(), sampleKeyPair(), sampleOrderStore());
    // The demo account books through the SMS check, so the demo shows the code sent and entered.
    for (const auto& account : sampleAccounts())
        if (account.loginId == "13800138000") booking->setRestriction(account.userId, "1");
    auto payment = installPaymentRoutes(host, sampleOrderStore());
    // Products bought for paid orders, their sub-orders paid through the same gateways.
    auto subOrders = installSubOrderRoutes(host, sampleOrderStore(), bundleCipherKeys());
    payThrough(*payment, subOrders);
    installFlightChangeRoutes(host, sampleOrderStore());
    installHealthSamples(host);
    installAirportGuideSample(host);
    installVoice(host);
    // Special fares: the destinations, themes, banners (in place of the strip's) and tickets.
    installSpecialFares(host, bundleCipherKeys(), sampleKeyPair());
    installSampleExpresses(host);
    // Airport taxi: the demo account's bookings of every status.
    for (const auto& account : sampleAccounts())
        if (account.loginId == "13800138000") installSampleTaxi(host, account.userId);
    installSampleFareWatches(host);
    fillSampleTickets(*installCheckIn(host, bundleCipherKeys(), sampleKeyPair()), sampleAccounts().at(0).userId);
    installFlightStatus(host);
    // The demo account's coupons, avatars and loyalty application.
    auto centre = installAccountCentre(host, bundleCipherKeys(), sampleKeyPair());
    for (const auto& account : sampleAccounts())
        if (account.loginId == "13800138000") fillSampleCoupons(*centre, account.userId);
    auto registration = installAccountRoutes(host, bundleCipherKeys(), accountBook, sampleKeyPair());
    registration->setLoyaltyCodes([centre](const Request& r) { return centre->smsCode(r); });
    installOutsideLoginRoutes(host);
    // Hotel orders and coupons of the demo account; the site books under the account's name.
    auto hotel = installHotel(host);
    hotel->setNames([accountBook](const std::string& loginId) {
        const auto account = accountBook->byLoginId(loginId);
        return account ? account->realName : std::string();
    });
    for (const auto& account : sampleAccounts())
        if (account.loginId == "13800138000") {
            fillSampleHotelOrders(*hotel, account.userId);
            hotel->setCoupons(account.userId, 2);
        }
}

} // namespace hostsim
