/*
 * Drives OrderDataCenter against a simulated host and checks both ends of the exchange: the fields
 * the host received and the result the finish block heard. The fixture installs the passenger,
 * order and booking routes with one key pair, and `heard` turns an asynchronous call into a
 * returned BookingResult. Tests then either follow a booking through fares, products, submission
 * and order detail, or replace a route with a canned reply to see how a refusal, an unreadable
 * body or a transport error is reported. Login and the shared OrderInfo are global state, so they
 * are set or cleared around each test.
 */
#include <functional>

#include <gtest/gtest.h>

#include "classes/account/User.h"
#include "classes/common/CacheUtil.h"
#include "classes/common/DESEncrytion.h"
#include "classes/common/DeviceInfo.h"
#include "classes/flights/booking/OrderDataCenter.h"
#include "classes/flights/orders/NewOrder.h"
#include "classes/passengers/CardType.h"
#include "classes/passengers/Country.h"
#include "classes/flights/products/FlightSupportServiceInfoArg.h"
#include "classes/flights/special/SpecialTicketArgument.h"
#include "hostsim/protocol/BookingRoutes.h"
#include "hostsim/protocol/OrderRoutes.h"
#include "hostsim/protocol/PassengerRoutes.h"
#include "hostsim/sample/SampleTimetable.h"
#include "platform/foundation/RunLoop.h"
#include "tests/classes/flights/booking/BookingFixtures.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/SharedState.h"

namespace {
using nlohmann::json;
using hostsim::BookingHost;
using hostsim::Reply;

// The first half opens the fields a request carries and the second half seals the replies, as the
// submission and special fare tests below show. The host routes are installed with the same pair.
const hostsim::BookingHost::KeyPair kPair = {"Bk1Qm2Xp9Wd4Rt6Yh3Nc8Vb5Zs", "Bo2Jw8Pe5Ku1Mx7Hq4Ta9Cd6Ry"};
constexpr const char* kDay = "2027-03-10";

class BookingRequestsTest : public httptest::HostTest {
protected:
    // The base class goes first, as the routes are installed on its host. The order routes and the
    // booking host are given the same `orders` store, which is how a submitted booking can be read
    // back as an order.
    void SetUp() override {
        HostTest::SetUp();
        passengers = hostsim::installPassengers(host, httptest::testKeys(), kPair);
        hostsim::installOrderRoutes(host, orders, httptest::testKeys(), kPair);
        bh = hostsim::installBooking(host, httptest::testKeys(), kPair, orders);
        User::sharedInstance()->setUserId("U7");
        User::sharedInstance()->setCustId("C7");
    }
    // The user and the OrderInfo are shared beyond the fixture, so without this a login such as
    // "U8" or a half-filled booking would leak into the next test.
    void TearDown() override {
        User::reset();
        lanyu::testing::dropShared<OrderInfo>();
        HostTest::TearDown();
    }

    // Runs one data-centre call and returns what its finish block heard (exactly once).
    template <class Start>
    BookingResult heard(Start start) {
        int calls = 0;
        BookingResult out;
        // Captures the locals by reference, so the block must not be called after `heard` has
        // returned.
        start([&](const BookingResult& r) {
            ++calls;
            out = r;
        });
        waitFor([&] { return calls > 0; });
        // Waiting stops at the first call; draining the loop gives a wrongly repeated finish the
        // chance to arrive and be counted.
        foundation::RunLoop::main().runUntilIdle();
        EXPECT_EQ(calls, 1);
        return out;
    }
    hostsim::Request lastTo(const std::string& path) {
        auto list = host.requestsTo(path);
        // Records a failure but lets the test go on with a blank request, since calling back() on
        // an empty list would be undefined.
        EXPECT_FALSE(list.empty()) << path;
        return list.empty() ? hostsim::Request{} : list.back();
    }

    // A booking of the first bookable flight of the sample timetable on kDay (and back).
    std::shared_ptr<OrderInfo> sampleBooking(bool roundTrip) {
        auto pick = [](const std::string& from, const std::string& to, const std::string& day) {
            for (const auto& f : hostsim::sampleFlights(from, to, day)) {
                // A flight without a cheapest fare, or one that is sold out, cannot be priced, so
                // the search moves on to the next.
                const auto* c = f.cheapest();
                if (!c || f.soldOut) continue;
                auto flight = bookingtest::flight(f.date, f.routeAreaFlag, c->name, c->level);
                // Replaces the fixture's fixed "LY1201" identity with that of the timetable
                // flight, so that the host can find the segment and cabin it is asked about.
                flight->segmentId = f.no + "-" + f.date;
                flight->NO0 = f.no;
                flight->fromCity = f.fromName;
                flight->toCity = f.toName;
                return flight;
            }
            // ADD_FAILURE does not leave the lambda; the stand-alone fixture flight returned next
            // keeps callers from dereferencing null.
            ADD_FAILURE() << "no bookable sample flight";
            return bookingtest::flight(day);
        };
        // The return leg swaps the two cities and leaves a week after kDay, on 2027-03-17.
        const auto& [from, to] = hostsim::sampleRoutes().front();
        auto o = bookingtest::booking(pick(from, to, kDay), roundTrip ? pick(to, from, "2027-03-17") : nullptr);
        // One adult and one child, who is 6 on kDay. These make the counts 1, 1 and 0 that the
        // fare query is expected to send.
        bookingtest::add(*o, {bookingtest::domesticAdult("张三", "110101199001010011"),
                              bookingtest::domesticChild("张小明", 2, "2020-05-05")});
        return o;
    }

    hostsim::OrderStore orders;
    std::shared_ptr<hostsim::PassengerHost> passengers;
    std::shared_ptr<BookingHost> bh;
};

TEST_F(BookingRequestsTest, FaresThenProductsFillTheBookingState) {
    auto o = sampleBooking(true);
    // One call that sends two requests, fares and then products; `heard` also proves that the
    // caller is told once, not after each of them.
    auto r = heard([&](auto f) { OrderDataCenter().queryFlightSupportServiceAndSpecificPrice(o, "U7", "C7", f); });
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r.get<OrderInfo>(), o) << "the same booking state, filled in place";

    const auto price = lastTo(BookingHost::kPricePath);
    // The segment and cabin values are taken from the booking, so the check holds whichever sample
    // flight was picked. The "bs" and "bcf" fields belong to the return leg and go with a round
    // trip.
    const std::map<std::string, std::string> sent = {{"d", "1"}, {"cid", "C7"}, {"sc", "-2"},
                                                     {"gs", o->fromFlight->segmentId}, {"gcf", o->getFirstCabinName()},
                                                     {"a", "1"}, {"c", "1"}, {"i", "0"}, {"uid", "U7"},
                                                     {"bs", o->toFlight->segmentId}, {"bcf", o->getSecondCabinName()}};
    for (const auto& [k, v] : sent) EXPECT_EQ(price.field(k), v) << k;
    EXPECT_EQ(price.field("deviceSN"), DeviceInfo::getCurrentDeviceUUID()) << "base fields travel with it";
    EXPECT_GT(o->fromFlight->adultPrice, 0);
    // The fixture set onlinePrice to 480 regardless of the flight, so this ties the chosen fare to
    // the adult fare that the query filled in.
    EXPECT_EQ(o->fromFlight->chooseCabin->onlinePrice, o->fromFlight->adultPrice);
    EXPECT_FALSE(o->totalPrice.empty());

    const auto products = lastTo(BookingHost::kProductsPath);
    // The second segment is the return flight, whereas the second city below still comes from the
    // outbound one; the two must not be derived from the same leg.
    EXPECT_EQ(products.field("secondSegHeadId"), o->toFlight->segmentId);
    EXPECT_EQ(products.field("firstCityName"), o->fromFlight->fromCity);
    EXPECT_EQ(products.field("secondCityName"), o->fromFlight->toCity) << "the outbound arrival, also on a round trip";
    EXPECT_EQ(products.field("isActiveCabin"), "0");
    ASSERT_TRUE(o->supportService);
    EXPECT_TRUE(o->isIfAccins());
    EXPECT_TRUE(o->canBuySecondOverBaggage());
    EXPECT_EQ(o->expendFiled, "XP-" + o->fromFlight->segmentId);
}

TEST_F(BookingRequestsTest, AFareRefusalStopsBeforeTheProducts) {
    auto o = sampleBooking(false);
    // A cabin name the host does not offer for this flight, which makes it refuse the fare query
    // with its own code and text.
    o->fromFlight->chooseCabin->cabinName = "ZZ";
    auto r = heard([&](auto f) { OrderDataCenter().queryFlightSupportServiceAndSpecificPrice(o, "U7", "C7", f); });
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.statusCode(), "3G_ERR100_002");
    EXPECT_EQ(r.message(), "航班信息已变更，请重新查询");
    // The product query is chained behind a successful fare query, so after the refusal the host
    // must not have seen it.
    EXPECT_TRUE(host.requestsTo(BookingHost::kProductsPath).empty());
    EXPECT_FALSE(lastTo(BookingHost::kPricePath).form.count("bs")) << "a one-way query has no return fields";

    // Replies that cannot be read say so, for the fares as for the order detail.
    host.route("POST", BookingHost::kPricePath, Reply::nonJson());
    // Calls the fare query alone, without the product step, to see the unreadable reply reported
    // directly.
    auto unreadable = heard([&](auto f) { OrderDataCenter().queryFlightDetailPrice(o, "U7", "C7", f); });
    EXPECT_EQ(unreadable.message(), "解析失败");
    // Valid JSON of the wrong shape: an array where the order detail expects an object is treated
    // like text that does not parse.
    host.route("POST", OrderRequest::kOrderDetailPath, Reply::json(json::array()));
    auto detail = heard([&](auto f) { OrderDataCenter().orderDetailQueryNew({"B1", "", "0"}, f); });
    EXPECT_EQ(detail.message(), "解析失败");
}

// A refusal that comes without its text still says something, the same on every request.
TEST_F(BookingRequestsTest, RefusalsWithoutTextShowOneFallback) {
    auto o = sampleBooking(false);
    // The fare, product and order detail replies signal refusal through "statusCode"; the document
    // type and country replies use "result" instead.
    const json mainRefusal = {{"statusCode", "N"}};
    struct Case {
        std::string path;
        json reply;
        std::function<void(OrderDataCenter::FinishBlock)> call;
    };
    // Between them the replies cover a text that is absent and, for the countries, one that is
    // present but empty. Both must lead to the same fallback.
    const std::vector<Case> cases = {
        {BookingHost::kPricePath, mainRefusal, [&](auto f) { OrderDataCenter().queryFlightDetailPrice(o, "U7", "C7", f); }},
        {BookingHost::kProductsPath, mainRefusal,
         [&](auto f) { OrderDataCenter().querySupportServiceInfo(FlightSupportServiceInfoArg(), o, f); }},
        {OrderRequest::kOrderDetailPath, mainRefusal, [&](auto f) { OrderDataCenter().orderDetailQueryNew({"B1", "", "0"}, f); }},
        {"tovane3g/wl/tnew/queryCardType.wl", {{"result", "N"}}, [&](auto f) { OrderDataCenter().getNetWorkCardTypeData("001", f); }},
        {"tovane3g/wl/tnew/queryCountrys.wl", {{"result", "N"}, {"message", ""}}, [&](auto f) { OrderDataCenter().getCountry(f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Takes over the path from the installed host for the rest of this test; the other paths
        // keep their handlers.
        host.route("POST", c.path, Reply::json(c.reply));
        auto r = heard(c.call);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.message(), "其他异常！");
    }
}

TEST_F(BookingRequestsTest, RestrictionIsANumberWhateverHappens) {
    // The flag arrives as text and leaves as a number: "2" becomes 2, and a success without a flag
    // becomes 0. A refusal gives -1 even though it carries "2", as do an unreadable body and a
    // server error.
    const std::vector<std::pair<Reply, int>> cases = {
        {Reply::json({{"ifSuccess", "Y"}, {"flag", "2"}}), 2},
        {Reply::json({{"ifSuccess", "Y"}}), 0},
        {Reply::json({{"ifSuccess", "N"}, {"flag", "2"}}), -1},
        {Reply::nonJson(), -1},
        {Reply::status(500), -1},
    };
    for (const auto& [reply, flag] : cases) {
        SCOPED_TRACE(flag);
        host.route("POST", BookingHost::kRestrictPath, reply);
        auto r = heard([&](auto f) { OrderDataCenter().getUserRestrict("U7", f); });
        // Succeeds even for the 500 reply, so callers have to look at the number, with -1 for "not
        // known", instead of at ok().
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(r.data(), flag);
    }
    EXPECT_EQ(lastTo(BookingHost::kRestrictPath).field("userIdFk"), "U7");
}

TEST_F(BookingRequestsTest, SmsCodeAndItsCheck) {
    auto sent = heard([&](auto f) { OrderDataCenter().getSmsCodeForOrder("13912345678", f); });
    // The host's reply document is handed on whole as the data, so a caller reads "ifSuccess"
    // itself.
    EXPECT_EQ(sent.data(), json({{"ifSuccess", "Y"}}));
    const auto r = lastTo(BookingHost::kSmsCodePath);
    EXPECT_EQ(r.field("phoneNo"), "13912345678");
    // "remoteIp" and "remoteIP" are two separate fields that differ in the case of one letter:
    // this one carries the device identifier, the next the network address.
    EXPECT_EQ(r.field("remoteIp"), DeviceInfo::getCurrentDeviceUUID());
    EXPECT_FALSE(r.field("remoteIP").empty()) << "the network address travels beside it";
    auto wrong = heard([&](auto f) { OrderDataCenter().checkNumByPhoneNum("13912345678", "000000", f); });
    // A wrong code is an answer, not a failed call: the verdict lies in the data.
    EXPECT_EQ(wrong.data()["ifSuccess"], "N");
    auto right = heard([&](auto f) { OrderDataCenter().checkNumByPhoneNum("13912345678", BookingHost::kSampleSmsCode, f); });
    EXPECT_EQ(right.data()["ifSuccess"], "Y");
    EXPECT_EQ(lastTo(BookingHost::kCheckCodePath).field("validateCode"), BookingHost::kSampleSmsCode);
}

TEST_F(BookingRequestsTest, ABookingIsSubmittedAndItsOrderReadBack) {
    auto o = sampleBooking(true);
    // The result is ignored here because the first test covers it; the call is needed to fill the
    // booking with fares and products before it is checked and submitted.
    heard([&](auto f) { OrderDataCenter().queryFlightSupportServiceAndSpecificPrice(o, "U7", "C7", f); });
    o->ifYhPolicy = "Y";
    // Fatal on purpose: the passenger rules come before the submission, and a broken rule would
    // otherwise surface as a NamedException.
    ASSERT_TRUE(o->checkReservationInfoInfact());
    o->buyAddedService();
    auto r = heard([&](auto f) { OrderDataCenter().reserve(o, f); });
    ASSERT_TRUE(r.ok()) << r.message();
    const std::string orderNo = r.data();
    EXPECT_FALSE(orderNo.empty());

    const auto posted = lastTo(BookingHost::kReservePath);
    EXPECT_EQ(posted.form.size(), 1u) << "only the enciphered document travels";
    // Opens the posted field with the host's side of the key pair, which shows that the host can
    // read what the client enciphered.
    const auto document = bh->openOrder(posted);
    ASSERT_TRUE(document);
    EXPECT_EQ((*document)["custId"], "C7");
    // The child appears in the return leg's list too, and the whole name travels in "familyName".
    // The adult's ticket read back further down has just "张" there.
    EXPECT_EQ((*document)["orderBean"]["secondChildInfo"][0]["familyName"], "张小明");
    ASSERT_TRUE(orders.find("U7", orderNo)) << "the order list reads it from the host's order store";

    // The argument holds the order number, the language and the query type, in that order.
    auto detail = heard([&](auto f) { OrderDataCenter().orderDetailQueryNew({orderNo, "", "0"}, f); });
    ASSERT_TRUE(detail.ok()) << detail.message();
    auto order = detail.get<NewOrder>();
    ASSERT_TRUE(order);
    EXPECT_EQ(order->orderNo, orderNo);
    EXPECT_EQ(order->showNo, "1");
    EXPECT_FALSE(order->remainTimeSec.empty());
    // Two passengers on two legs make 2 x 2 = 4 tickets; the next line expects 2, the tickets of
    // one leg.
    ASSERT_EQ(order->tickets().size(), 4u);
    EXPECT_EQ(order->oneLineTickertOrderNo, 2);
    EXPECT_EQ(order->tickets()[0].cardNo, "110101199001010011") << "deciphered under the query's reply key";
    EXPECT_EQ(order->tickets()[0].familyName, "张");
    const auto query = lastTo(OrderRequest::kOrderDetailPath);
    EXPECT_EQ(query.field("queryInfo"), orderNo);
    EXPECT_EQ(query.field("queryType"), "0");
    // The language passed in the argument is empty, so an empty "lang" in the form would mean it
    // had been copied. An absent or a filled-in field both pass.
    EXPECT_FALSE(query.form.count("lang") && query.field("lang").empty()) << "the argument's language is not sent";

    // The same passengers on the same flight again: the host's refusal and its code reach the caller.
    o->buyAddedService();
    auto again = heard([&](auto f) { OrderDataCenter().reserve(o, f); });
    EXPECT_FALSE(again.ok());
    EXPECT_EQ(again.statusCode(), "ERR803-021");
    EXPECT_FALSE(again.message().empty());

    // Another customer cannot read the order.
    User::sharedInstance()->setUserId("U8");
    auto foreign = heard([&](auto f) { OrderDataCenter().orderDetailQueryNew({orderNo, "", "0"}, f); });
    EXPECT_FALSE(foreign.ok());
    EXPECT_EQ(foreign.message(), hostsim::OrderHost::kNoOrderText);
    EXPECT_FALSE(foreign.get<NewOrder>());
}

TEST_F(BookingRequestsTest, SubmissionOutcomes) {
    auto o = sampleBooking(false);
    const auto key = hostsim::HostCipher::shorten(kPair.second);
    // Enciphers a canned reply as the host would, under the shortened second half of the pair, so
    // that the client gets past deciphering and reaches the case being tested.
    auto sealed = [&](const json& reply) { return Reply::text(200, bh->cipher().encryptMessage(reply.dump(), key)); };
    struct Case {
        const char* name;
        Reply reply;
        std::string message;
        std::string code;
    };
    // A "Y" without an order number still fails, with a text of its own. The error code survives a
    // refusal that lacks a description, and is empty where the reply brought none.
    const std::vector<Case> cases = {
        {"no order number", sealed({{"ifSuccess", "Y"}, {"orderNo", ""}}), "网络连接失败（返回数据异常），请稍后再尝试连接！", ""},
        {"refused without a description", sealed({{"ifSuccess", "N"}, {"errorCode", "ERR803-021"}}), "其他异常！",
         "ERR803-021"},
        {"refused", sealed({{"ifSuccess", "N"}, {"description", "舱位已售完"}}), "舱位已售完", ""},
        {"unreadable", Reply::text(200, "not enciphered"), "解析失败", ""},
        {"transport", Reply::status(500), "网络连接异常,请稍后再试!", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Just the submission is replaced; the key pair is still served by the installed host, so
        // `reserve` gets as far as posting.
        host.route("POST", BookingHost::kReservePath, c.reply);
        auto r = heard([&](auto f) { OrderDataCenter().reserve(o, f); });
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.message(), c.message);
        EXPECT_EQ(r.statusCode(), c.code);
    }
}

TEST_F(BookingRequestsTest, AKeyPairFailureReachesTheCallerUnchanged) {
    auto o = sampleBooking(false);
    // A pair needs two texts, so an array of one cannot be read as keys; the 503 stands for a
    // request that fails in transport.
    const std::vector<std::pair<Reply, std::string>> cases = {
        {Reply::json(json::array({"only-one-text"})), "解析失败"},
        {Reply::status(503), "网络连接异常,请稍后再试!"},
    };
    for (const auto& [reply, text] : cases) {
        SCOPED_TRACE(text);
        host.route("POST", BookingHost::kKeyPairPath, reply);
        // Drops what earlier rounds recorded, so the check that nothing was submitted speaks for
        // this round alone.
        host.clearRequests();
        auto r = heard([&](auto f) { OrderDataCenter().reserve(o, f); });
        // Compares the whole dictionary, not just the text, so an extra entry added on the way to
        // the caller would show.
        EXPECT_EQ(r.dict, RequestResult::failure(text));
        EXPECT_TRUE(host.requestsTo(BookingHost::kReservePath).empty()) << "nothing submitted";
    }
}

TEST_F(BookingRequestsTest, HostRefusesASubmissionThatLacksItsParts) {
    auto o = sampleBooking(false);
    // An empty customer number gets as far as the host, which answers with its own code; the
    // client does not stop it.
    User::sharedInstance()->setCustId("");
    auto unsigned_ = heard([&](auto f) { OrderDataCenter().reserve(o, f); });
    EXPECT_EQ(unsigned_.statusCode(), "ERR803-003");
    // A user the host holds to the SMS check is refused until the contact's phone passed it.
    User::sharedInstance()->setCustId("C7");
    bh->setRestriction("U7", "1");
    o->ifYhPolicy = "Y";
    EXPECT_EQ(heard([&](auto f) { OrderDataCenter().reserve(o, f); }).statusCode(), "ERR803-030");
    // The code has to be requested and checked for the contact's own number, since that is the
    // phone the host holds the booking to.
    heard([&](auto f) { OrderDataCenter().getSmsCodeForOrder(o->booker->workTel, f); });
    heard([&](auto f) { OrderDataCenter().checkNumByPhoneNum(o->booker->workTel, BookingHost::kSampleSmsCode, f); });
    // The same booking is now accepted. Had an earlier refused attempt been stored, this would
    // meet the host's refusal of the same passengers on the same flight.
    EXPECT_TRUE(heard([&](auto f) { OrderDataCenter().reserve(o, f); }).ok());
}

TEST_F(BookingRequestsTest, DocumentTypesAndCountriesAreServedFromTheDeviceTheSecondTime) {
    // The second entry is a plain string, which the client must skip: one document type is
    // expected from two entries.
    passengers->setCardTypes("001", json::array({{{"cardTypeId", "2"}, {"cardTypeName", "护照"}, {"catdTypeCode", "PP"}},
                                                 "not a dictionary"}));
    passengers->setCountries(json::array({{{"code", "CN"}, {"name", "中国"}, {"nameEN", "China"}}}));
    OrderDataCenter centre;
    // Nothing is stored on the device before the first network answer; that answer is what fills
    // the local copy read further down.
    EXPECT_FALSE(centre.getLocalCardType("001"));
    auto types = heard([&](auto f) { centre.getNetWorkCardTypeData("001", f); });
    ASSERT_TRUE(types.ok()) << types.message();
    ASSERT_EQ(types.get<std::vector<CardType>>()->size(), 1u);
    EXPECT_EQ(lastTo("tovane3g/wl/tnew/queryCardType.wl").field("routeAreaFlag"), "001");
    auto local = centre.getLocalCardType("001");
    ASSERT_TRUE(local);
    EXPECT_EQ(local->front().cardTypeId, 2);
    // An area code without a file of its own falls back to the shared name, be it "010" or
    // nonsense like "x".
    EXPECT_EQ(OrderDataCenter::getLocalCardTypeFileName("010"), "AreaCardType");
    EXPECT_EQ(OrderDataCenter::getLocalCardTypeFileName("x"), "AreaCardType");

    // The first round asks the host and stores the list; the second must give the same answer
    // without a request.
    for (int round = 0; round < 2; ++round) {
        auto countries = heard([&](auto f) { centre.getCountry(f); });
        ASSERT_TRUE(countries.ok());
        EXPECT_EQ(countries.get<std::vector<Country>>()->front().countryNameEN, std::optional<std::string>("China"));
    }
    EXPECT_EQ(host.requestsTo("tovane3g/wl/tnew/queryCountrys.wl").size(), 1u) << "the second answer came from the device";
}

TEST_F(BookingRequestsTest, SpecialFareFlight) {
    const auto& [from, to] = hostsim::sampleRoutes().front();
    // The airport codes are left unset on purpose; the check on "departureAirportCode" depends on
    // it.
    SpecialTicketArgument arg;
    arg.departureCityCode = from;
    arg.destinationCityCode = to;
    arg.flightDate = kDay;
    auto r = heard([&](auto f) { OrderDataCenter().filterSpecialTicket(arg, f); });
    ASSERT_TRUE(r.ok()) << r.message();
    auto provider = r.get<FlightProvider>();
    ASSERT_TRUE(provider && provider->flights && provider->flights->size() == 1u);
    const auto sent = lastTo(BookingHost::kSpecialFlightPath);
    EXPECT_EQ(sent.field("moneyClassId"), "141");
    EXPECT_EQ(sent.field("isnew"), "y");
    // Request fields are opened with the first half of the pair, unlike the submission replies
    // above, which are sealed with the second.
    const auto requestKey = hostsim::HostCipher::shorten(kPair.first);
    EXPECT_EQ(bh->cipher().decryptField(sent.field("departureAirportCode"), requestKey), std::optional<std::string>(""))
        << "a missing airport code is sent as the enciphered empty text";
    // A success status with no flight data at all, sent in plain form.
    host.route("POST", BookingHost::kSpecialFlightPath, Reply::json({{"statusCode", "Y"}}));
    auto empty = heard([&](auto f) { OrderDataCenter().filterSpecialTicket(arg, f); });
    EXPECT_EQ(empty.message(), "解析失败") << "no flight is a reply that cannot be read, not an empty result";
}
} // namespace
