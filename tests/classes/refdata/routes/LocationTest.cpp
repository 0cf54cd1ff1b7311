// Locating the device, the datum conversion and geocoding through the service.
#include <cstdio>

#include <gtest/gtest.h>

#include "classes/refdata/location/LocationInfo.h"
#include "classes/refdata/location/LocationManage.h"
#include "classes/refdata/location/LocationNetwork.h"
#include "classes/refdata/location/WGS84TOGCJ02.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "hostsim/Reply.h"
#include "hostsim/sample/RouteNetwork.h"
#include "platform/device/LocationSimulator.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Device.h"
#include "tests/classes/refdata/routes/RefdataTestSupport.h"

namespace {

using hostsim::Reply;

// Follows a position from the simulated device to the app's records, and coordinates or addresses
// to the host and back. A fix set on LocationSimulator passes through LocationNetwork, which
// converts it inside the box, fills the one record LocationManage shares and tells its delegate,
// here a Recorder that counts. Callbacks arrive through the main run loop, so a test has to turn
// that loop before it looks. The geocoding tests first install a reply on the fixture's host, then
// ask and wait for either the reply or the error callback.
std::string f6(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%f", v);
    return b;
}

TEST(Wgs84ToGcj02, KnownPairsAndTheBox) {
    // The expected values are text because f6 prints six decimals, which makes the check exact to
    // the last printed digit. In the first case latitude drops from 31.2304 to 31.228458 while
    // longitude grows from 121.4737 to 121.478223.
    struct Case {
        double lat, lon;
        const char* glat;
        const char* glon;
    } cases[] = {
        {31.2304, 121.4737, "31.228458", "121.478223"},
        {39.9087, 116.3975, "39.910103", "116.403744"},
        {22.3, 114.17, "22.297254", "114.174964"},
        {35.68, 139.69, "35.680000", "139.690000"}, // Tokyo lies outside the box
    };
    for (const auto& c : cases) {
        auto g = WGS84TOGCJ02::transformFromWGSToGCJ({c.lat, c.lon});
        EXPECT_EQ(f6(g.first), c.glat) << c.lat;
        EXPECT_EQ(f6(g.second), c.glon) << c.lon;
    }
    // The edges of the box count as inside.
    EXPECT_FALSE(WGS84TOGCJ02::isLoactionOutOfChina({30.0, 72.004}));
    EXPECT_FALSE(WGS84TOGCJ02::isLoactionOutOfChina({55.8271, 100.0}));
    EXPECT_TRUE(WGS84TOGCJ02::isLoactionOutOfChina({55.8272, 100.0}));
}

// The counts only grow, so a test that reuses a Recorder waits for the next number and not for the
// first. onlyFailures makes it answer that it takes no success callback, which lets the same class
// stand for a delegate that handles failures alone.
class Recorder : public LocationNetworkDelegate {
public:
    int successes = 0, failures = 0;
    bool onlyFailures = false;
    void locationSuccess(const std::shared_ptr<LocationInfo>&) override { ++successes; }
    void locationFail(const device::LocationError&) override { ++failures; }
    bool respondsToLocationSuccess() const override { return !onlyFailures; }
};

void turn() { foundation::RunLoop::main().runUntilIdle(); }

TEST(LocationService, AsksWhenInUseConvertsTheFixAndStops) {
    auto network = LocationNetwork::create();
    auto delegate = std::make_shared<Recorder>();
    network->setDelegate(delegate);
    device::LocationSimulator::setCoordinate(31.2304, 121.4737);
    network->startLocation();
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return delegate->successes > 0; }, 60));
    EXPECT_EQ(device::LocationSimulator::authorizationRequests(), std::vector<std::string>{"whenInUse"});
    // This pointer is read again after a second LocationNetwork has run, which works only because
    // the shared record is updated in place.
    auto user = LocationManage::shareInstance()->userLocation();
    EXPECT_EQ(user->latitude, "31.228458");
    EXPECT_EQ(user->longitude, "121.478223");
    EXPECT_EQ(user->currentLocation->horizontalAccuracy, 0); // rebuilt from the coordinate alone
    EXPECT_EQ(device::LocationSimulator::updatingManagers(), 0);

    // Outside the box the raw fix is kept; every instance writes the same shared record.
    auto other = LocationNetwork::create();
    other->setDelegate(delegate);
    device::LocationSimulator::setCoordinate(35.68, 139.69);
    other->startLocation();
    // The Recorder is the one from the first half and already stands at 1, so the second fix shows
    // as a count above 1.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return delegate->successes > 1; }, 60));
    EXPECT_EQ(user->latitude, "35.680000");
    EXPECT_EQ(user->currentLocation->horizontalAccuracy, 10);
}

TEST(LocationService, FailureOnlyDelegateAndOldSystems) {
    ui::Device::setSystemVersion("7.1");
    device::LocationSimulator::setAuthorizationStatus(device::AuthorizationStatus::AuthorizedWhenInUse);
    auto network = LocationNetwork::create();
    auto delegate = std::make_shared<Recorder>();
    delegate->onlyFailures = true;
    network->setDelegate(delegate);
    network->startLocation();
    turn();
    EXPECT_TRUE(device::LocationSimulator::authorizationRequests().empty());
    device::LocationSimulator::setCoordinate(39.9087, 116.3975);
    turn();
    // The record is converted and filled even though the delegate takes no success call. Unlike
    // the run with a full delegate, the manager goes on updating afterwards, and the test has to
    // stop it at the end.
    EXPECT_EQ(LocationManage::shareInstance()->userLocation()->latitude, "39.910103");
    EXPECT_EQ(device::LocationSimulator::updatingManagers(), 1); // still updating
    device::LocationSimulator::fail({device::LocationErrorCode::Network, "kCLErrorDomain", "x"});
    turn();
    EXPECT_EQ(delegate->failures, 1);
    EXPECT_EQ(delegate->successes, 0);
    network->stopLocation();
}

TEST(LocationService, RefusedPermissionReachesLocationFail) {
    device::LocationSimulator::setUserAllows(false);
    auto network = LocationNetwork::create();
    auto delegate = std::make_shared<Recorder>();
    network->setDelegate(delegate);
    network->startLocation();
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return delegate->failures > 0; }, 60));
    EXPECT_EQ(delegate->successes, 0);
}

TEST(LocationInfoBinding, AddressAndCoordinateReplies) {
    LocationInfo info;
    info.latitude = "1";
    info.bindAddressData({{"status", 0}, {"result", {{"addressComponent", {{"city", "上海市"}}}}}});
    EXPECT_EQ(info.city, "上海市");
    // The number 0 is kept as text, a missing district becomes empty text, and the latitude set by
    // hand survives because the address reply carries none.
    EXPECT_EQ(info.status, "0");
    EXPECT_EQ(info.district, "");
    EXPECT_EQ(info.latitude, "1");

    // Neither a status of 1 nor a root that is an array may overwrite the city bound before.
    info.bindAddressData({{"status", 1}, {"result", {{"addressComponent", {{"city", "北京市"}}}}}});
    info.bindAddressData(nlohmann::json::array());
    EXPECT_EQ(info.city, "上海市");

    // Here the status is text and is accepted just like the number 0. The coordinates turn into
    // their short text, 31.5 and not 31.500000.
    info.bindLatData({{"status", "0"}, {"result", {{"location", {{"lat", 31.5}, {"lng", 121.25}}}}}});
    EXPECT_EQ(info.latitude, "31.5");
    EXPECT_EQ(info.longitude, "121.25");
    EXPECT_EQ(info.status, "0");
}

class Geocoding : public refdatatest::HostTest {
protected:
    struct Outcome {
        std::optional<nlohmann::json> reply;
        std::optional<std::string> error;
    };
    std::shared_ptr<Outcome> reverse(const std::string& lat, const std::string& lon) {
        // The callbacks share ownership of the outcome, so one that runs after this function has
        // returned still writes to a live object.
        auto out = std::make_shared<Outcome>();
        LocationNetwork::shareInstance()->getAddressListBaiduMapLat(
            lat, lon, [out](const nlohmann::json& r) { out->reply = r; },
            [out](const std::string& e) { out->error = e; });
        waitFor([&] { return out->reply || out->error; });
        return out;
    }
    static constexpr const char* kReverse = LocationNetwork::kReversePath;
};

TEST_F(Geocoding, ReverseRequestAndItsFailures) {
    serve(kReverse, Reply::json({{"status", 1}}));
    auto ok = reverse("31.228458", "121.478223");
    ASSERT_TRUE(ok->reply);
    EXPECT_EQ((*ok->reply)["status"], 1); // the status is for the binding to judge
    auto sent = host.requestsTo(kReverse);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("location"), "31.228458,121.478223");
    EXPECT_EQ(sent[0].field("pois"), "0");
    EXPECT_EQ(sent[0].field("terminalType"), "i");

    // Three bodies that arrive but cannot be used give the format message, an empty object among
    // them; an empty body and a 500 give the connection message.
    const std::pair<Reply, const char*> failures[] = {
        {Reply::json(nlohmann::json::array({1, 2})), "返回数据格式错误"},
        {Reply::nonJson(), "返回数据格式错误"},
        {Reply::json(nlohmann::json::object()), "返回数据格式错误"},
        {Reply::empty(), "网络连接异常,请稍后再试!"},
        {Reply::status(500), "网络连接异常,请稍后再试!"},
    };
    for (const auto& [reply, text] : failures) {
        serve(kReverse, reply);
        auto out = reverse("1", "2");
        EXPECT_EQ(out->error, text);
        EXPECT_FALSE(out->reply);
    }
}

TEST_F(Geocoding, ForwardWithoutAnAddressSendsTheBaseFieldsAlone) {
    serve(LocationNetwork::kForwardPath, Reply::json({{"status", 0}}));
    bool done = false;
    LocationNetwork::shareInstance()->getAddressListBaiduMapForAddress(
        std::nullopt, [&](const nlohmann::json&) { done = true; }, [&](const std::string&) { done = true; });
    waitFor([&] { return done; });
    auto sent = host.requestsTo(LocationNetwork::kForwardPath);
    ASSERT_EQ(sent.size(), 1u);
    // Leaving out the address means no such field at all, not one with empty text.
    EXPECT_EQ(sent[0].form.count("address"), 0u);
    EXPECT_EQ(sent[0].form.size(), 13u);
}

TEST_F(Geocoding, TheSampleHostNamesTheCityAndServesTheNetwork) {
    hostsim::installRouteNetwork(host);
    auto out = reverse("31.228458", "121.478223");
    ASSERT_TRUE(out->reply);
    LocationInfo info;
    info.bindAddressData(*out->reply);
    EXPECT_EQ(info.city, "上海市");

    // airlines() is read right after this call with no wait of its own, so the load has to be
    // complete once offMain returns.
    ASSERT_FALSE(offMain([] { AirlinesPicker::initSingletonInstance()->requestAirlineData(); }));
    auto net = AirlinesPicker::initSingletonInstance()->airlines();
    ASSERT_TRUE(net);
    EXPECT_FALSE(net->isEmpty());
    EXPECT_GE(net->cityOfThreeCodeDict().size(), 30u);
    EXPECT_TRUE(net->getToCitysWithLC(net->getCityInfoByThreeCode("PEK"))->international.size() >= 3);
}

} // namespace
