/*
 * Runs the passenger requests against a simulated host and checks both what was sent and what the
 * caller hears. PassengerService answers through callbacks: a test gets a key pair with keyed(),
 * makes the call, and waits in settle() until a Heard has recorded the answer. PassengerModels
 * blocks its caller, so it runs through offMain() while the main thread keeps the run loop
 * turning. Replies are changed one at a time with failNext() or answerListNext() before the call
 * they are meant for. The sent fields are then read back from the host's record of requests.
 */
#include <atomic>
#include <functional>

#include <gtest/gtest.h>

#include "classes/account/User.h"
#include "classes/common/GetOrderSecretEngine.h"
#include "classes/passengers/PassengerModels.h"
#include "classes/passengers/PassengerService.h"
#include "hostsim/protocol/PassengerRoutes.h"
#include "hostsim/sample/SamplePassengers.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/DeepJson.h"
#include "tests/support/HttpTestSupport.h"

namespace {
using nlohmann::json;
using hostsim::PassengerHost;
using hostsim::Reply;

// Records one answer. Counting the calls exposes a second answer to the same request. A success
// fills value or models, a failure fills text and leaves ok false.
struct Heard {
    int calls = 0;
    bool ok = false;
    std::string text;
    json value;
    std::vector<NewPassengerModel> models;
};

class PassengerRequestsTest : public httptest::HostTest {
protected:
    void SetUp() override {
        // Comes first because it prepares the host and protocol that the passenger routes are
        // installed on.
        HostTest::SetUp();
        ph = hostsim::installPassengers(host, httptest::testKeys(), protocol);
        hostsim::fillSamplePassengerLists(*ph);
        hostsim::fillSamplePassengers(*ph);
        User::reset();
        auto u = User::sharedInstance();
        u->setUserId("U1001");
        u->setLoginId("13800138000");
        u->setIsLoggedIn(true);
    }

    // A service holding a freshly fetched key pair.
    PassengerService keyed() {
        std::vector<std::string> pair;
        auto engine = GetOrderSecretEngine::initWithDefaultSetting();
        bool done = false;
        // Both callbacks set done, so a failed fetch ends the wait too. They write to locals by
        // reference, which is why the wait must come before the return.
        engine->getSecretFromTovane3g(
            [&](const json& r) {
                pair = r["ResponeseData"].get<std::vector<std::string>>();
                done = true;
            },
            [&](const std::string&) { done = true; });
        waitFor([&] { return done; });
        PassengerService s;
        // The keys are set only if both arrived. Otherwise the service keeps its defaults and the
        // test fails on its own checks instead of on a bad index.
        if (pair.size() >= 2) s.encodeKey = pair[0], s.decodeKey = pair[1];
        return s;
    }
    // Running the loop until idle after the first answer gives a wrongly repeated one the chance
    // to be counted.
    void settle(const Heard& h) {
        waitFor([&] { return h.calls > 0; });
        foundation::RunLoop::main().runUntilIdle();
    }
    Heard list(const std::string& custType) {
        Heard h;
        // The service is a temporary that ends with this statement, while the callbacks still
        // point at h. Settling before the return keeps h alive for them.
        keyed().getPassengerFromePageNO(
            "1", custType,
            [&](std::vector<NewPassengerModel> m) { ++h.calls, h.ok = true, h.models = std::move(m); },
            [&](const std::string& t) { ++h.calls, h.text = t; });
        settle(h);
        return h;
    }
    // The handler keeps a reference, so the Heard must live until its request has been settled.
    PassengerService::JsonHandler into(Heard& h) {
        return [&h](const json& v) { ++h.calls, h.ok = true, h.value = v; };
    }
    PassengerService::TextHandler textInto(Heard& h) {
        return [&h](const std::string& t) { ++h.calls, h.text = t; };
    }
    // Runs `work` on a background thread, as the blocking twin's callers do, and waits for it.
    void offMain(const std::function<void()>& work) {
        // Set on the background thread and read on the main one, hence atomic. It is set before
        // the wake-up, so the woken loop finds it true.
        std::atomic<bool> done{false};
        foundation::Dispatch::globalAsync([&] {
            work();
            done = true;
            foundation::RunLoop::main().wakeUp();
        });
        waitFor([&] { return done.load(); });
    }
    // Deciphers a sent field with the key the host holds for the device named in the latest
    // request. It must therefore be called after the request was recorded. A field that cannot be
    // opened gives a marker text that no expected value equals.
    std::string opened(const std::string& sealed) {
        auto pairs = protocol->pairsFor(host.requests().back().field("deviceSN"));
        return ph->cipher().decryptMessage(sealed, pairs.front().first).value_or("<sealed?>");
    }

    std::shared_ptr<PassengerHost> ph;
};

TEST_F(PassengerRequestsTest, ListIsDecipheredIntoModelsOfItsTab) {
    Heard domestic = list("1");
    ASSERT_TRUE(domestic.ok) << domestic.text;
    ASSERT_EQ(domestic.models.size(), 3u);
    EXPECT_EQ(domestic.models[0].nameCN, "张晓岚");
    EXPECT_EQ(domestic.models[1].isOld, "1");
    // The sample passenger's English name is not carried into a domestic model, which stays
    // without one.
    EXPECT_FALSE(domestic.models[0].familyNameEN);
    auto sent = host.requestsTo(PassengerHost::kListPath).back();
    EXPECT_EQ(sent.field("pageNo"), "1");
    EXPECT_EQ(sent.field("custType"), "1");
    EXPECT_FALSE(sent.field("deviceSNPlus").empty());

    Heard intl = list("2");
    ASSERT_EQ(intl.models.size(), 1u);
    EXPECT_EQ(intl.models[0].familyNameEN, "ZHANG");
    // The sample holds three domestic passengers followed by one international, so index 3 is the
    // one listed here. Equal dates show that the field was deciphered correctly.
    EXPECT_EQ(intl.models[0].passportExpireDate2, ph->passengers("U1001")[3]["passportExpireDate2"]);
}

TEST_F(PassengerRequestsTest, ListRepliesThatAreNotAPageOfPassengers) {
    const std::string network = "网络连接异常,请稍后再试!";
    // Either answer or fault is set: the first is a page for the host to send, the second replaces
    // the whole reply.
    struct Case {
        const char* name;
        std::optional<json> answer;
        std::optional<Reply> fault;
        bool ok;
        std::string text;
    };
    // A count of "0" decides over the list, so passenger X is ignored and the result is an empty
    // success. A refusal passes on the host's description, or the general network text if there is
    // none. A reply that cannot be read as a page ends in that same text.
    const Case cases[] = {
        {"none saved", json{{"ifSuccess", "Y"}, {"custNumSum", "0"}, {"list", {{{"nameCN", "X"}}}}}, {}, true, ""},
        {"refused", json{{"ifSuccess", "N"}, {"description", "登录已过期"}}, {}, false, "登录已过期"},
        {"refused silently", json{{"ifSuccess", "N"}}, {}, false, network},
        {"not a dictionary", json::array({1}), {}, false, network},
        {"undecipherable", {}, Reply::text(200, "not-a-cipher-text"), false, network},
        {"empty", {}, Reply::empty(), false, network},
        {"dropped", {}, Reply::closeWithoutReply(), false, network},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answer) ph->answerListNext(*c.answer);
        if (c.fault) ph->failNext(PassengerHost::kListPath, *c.fault);
        Heard h = list("1");
        // One answer exactly, even when the connection is closed without a reply.
        EXPECT_EQ(h.calls, 1);
        EXPECT_EQ(h.ok, c.ok);
        EXPECT_EQ(h.text, c.text);
        EXPECT_TRUE(h.models.empty());
    }
}

TEST_F(PassengerRequestsTest, AddChangeAndDeleteCarryTheirFieldsAsTheHostReadsThem) {
    PassengerService s = keyed();
    NewPassengerModel m;
    m.nameCN = "赵六", m.cardType1 = "1", m.cardNo1 = "110101199001011234", m.birthdate = "1990-01-01",
    m.tel = "13500135000", m.userCustId = "";
    // The model needs the service's keys because the dictionary it builds carries sealed fields,
    // which the host opens with the same pair.
    m.encodeKey = s.encodeKey, m.decodeKey = s.decodeKey;
    Heard added;
    s.getInsertUserCustWithDic(m.getGuoNeiNewPassengerDic(), into(added), textInto(added));
    settle(added);
    EXPECT_EQ(added.value["ifSuccess"], "Y");
    auto sent = host.requestsTo(PassengerHost::kInsertPath).back();
    EXPECT_EQ(sent.field("type"), "1");
    EXPECT_EQ(sent.field("userId"), "U1001");
    EXPECT_EQ(opened(sent.field("userCustId")), "");
    // The test never set this date: the domestic form sends a fixed value for it.
    EXPECT_EQ(opened(sent.field("passportExpireDate1")), "2016-12-19");
    EXPECT_EQ(opened(sent.field("loginId")), "13800138000");
    EXPECT_EQ(opened(sent.field("nameCN")), "赵六");
    EXPECT_EQ(sent.form.count("deviceSNPlus"), 0u);
    // The four sample passengers plus the new one. The id the host gave it is taken from the last
    // record, since the change and the delete below need it.
    ASSERT_EQ(ph->passengers("U1001").size(), 5u);
    const std::string id = ph->passengers("U1001").back()["userCustId"];

    NewPassengerModel intl;
    intl.familyNameEN = "LI";
    // An international form sends an empty nameCN instead of leaving it out, and its type is "2"
    // where the domestic one is "1".
    EXPECT_EQ(intl.getGuoWaiNewPassengerDic()["nameCN"], "");
    EXPECT_EQ(intl.getGuoWaiNewPassengerDic()["type"], "2");

    PassengerService s2 = keyed();
    // The change is made with a newly fetched pair, so the model has to take over the new
    // encodeKey too. Having an id makes this the existing passenger and not a new one.
    m.userCustId = id, m.tel = "13511111111", m.encodeKey = s2.encodeKey;
    Heard changed;
    s2.alertPassengerWithDic(m.getGuoNeiNewPassengerDic(), into(changed), textInto(changed));
    settle(changed);
    EXPECT_EQ(changed.value["ifSuccess"], "Y");
    EXPECT_EQ(ph->passengers("U1001").back()["tel"], "13511111111");

    PassengerService s3 = keyed();
    Heard deleted;
    s3.deletePaessngerWithNo(id, into(deleted), textInto(deleted));
    settle(deleted);
    // A delete reports success as result "0", whereas adding and changing answer with ifSuccess
    // "Y".
    EXPECT_EQ(deleted.value["result"], "0");
    sent = host.requestsTo(PassengerHost::kDeletePath).back();
    // The login id travels in the clear here, unlike in the add above. Only the passenger id is
    // sealed.
    EXPECT_EQ(sent.field("loginId"), "13800138000");
    EXPECT_EQ(opened(sent.field("userCustId")), id);
    EXPECT_EQ(sent.form.count("deviceSNPlus"), 0u);
    EXPECT_EQ(ph->passengers("U1001").size(), 4u);

    // Deleting again: the host's refusal reaches the caller as a reply.
    PassengerService s4 = keyed();
    Heard again;
    s4.deletePaessngerWithNo(id, into(again), textInto(again));
    settle(again);
    // The refusal comes through the success handler, so a caller must look into the reply to know
    // whether the delete worked.
    EXPECT_EQ(again.value["errMsg"], hostsim::kPassengerUnknownText);
}

TEST_F(PassengerRequestsTest, AnotherUsersLoginCannotChangePassengers) {
    PassengerService s = keyed();
    // Changed after the keys were fetched, so the pair is still good and the user id is still
    // U1001. The login that does not belong to that user is what the host refuses.
    User::sharedInstance()->setLoginId("traveller@lanyu-air.example");
    NewPassengerModel m;
    m.nameCN = "钱七", m.encodeKey = s.encodeKey;
    Heard h;
    s.getInsertUserCustWithDic(m.getGuoNeiNewPassengerDic(), into(h), textInto(h));
    settle(h);
    EXPECT_EQ(h.value["description"], hostsim::kPassengerUserRefusedText);
    // Still the four sample passengers, so nothing was added.
    EXPECT_EQ(ph->passengers("U1001").size(), 4u);
}

TEST_F(PassengerRequestsTest, ReferenceListsAndTheirFailures) {
    // No keys are fetched: the reference lists are read without them.
    PassengerService s;
    Heard guoNei, guoWai, countries;
    s.getCardTypeWithSuccess(into(guoNei), textInto(guoNei));
    settle(guoNei);
    s.getCardTypeGuoWaiWithSuccess(into(guoWai), textInto(guoWai));
    settle(guoWai);
    s.getCityListWithSuccess(into(countries), textInto(countries));
    settle(countries);
    EXPECT_EQ(guoNei.value["cardTypes"][0]["cardTypeName"], "身份证");
    EXPECT_EQ(guoWai.value["cardTypes"][0]["cardTypeName"], "护照");
    EXPECT_EQ(countries.value["Countrys"].size(), 10u);
    auto flags = host.requestsTo(PassengerHost::kCardTypePath);
    ASSERT_EQ(flags.size(), 2u);
    // The two calls use the same path and differ in this flag: "100" for the first list, "011" for
    // the GuoWai one.
    EXPECT_EQ(flags[0].field("routeAreaFlag"), "100");
    EXPECT_EQ(flags[1].field("routeAreaFlag"), "011");

    // An empty body, a body that is not JSON, an object without the list and a server error all
    // reach the caller as the same text.
    for (Reply fault : {Reply::empty(), Reply::nonJson(), Reply::json(json::object()), Reply::status(500)}) {
        ph->failNext(PassengerHost::kCountryPath, fault);
        Heard h;
        s.getCityListWithSuccess(into(h), textInto(h));
        settle(h);
        EXPECT_FALSE(h.ok);
        EXPECT_EQ(h.text, "网络连接异常,请稍后再试!");
    }
    // An add with an empty reply is the editor's to judge.
    ph->failNext(PassengerHost::kInsertPath, Reply::empty());
    Heard add;
    s.getInsertUserCustWithDic({}, into(add), textInto(add));
    settle(add);
    // An empty reply counts as a success with a null value here, while the country list above
    // turns it into a failure.
    EXPECT_TRUE(add.ok);
    EXPECT_TRUE(add.value.is_null());
}

TEST_F(PassengerRequestsTest, TheBlockingTwinReadsAPageOfTheMainServiceInTheClear) {
    // The list sits under queryUserCustDto with a statusCode beside it, a different shape from the
    // ifSuccess page that PassengerService reads.
    const json page = {{"statusCode", "Y"},
                       {"queryUserCustDto",
                        {{"custNumSum", "2"},
                         {"list", {{{"nameCN", "张三"}, {"familyNameEN", "ZHANG"}}, {{"nameCN", "李四"}}}}}}};
    // An absent count means the call gives no list at all, and 0 means it gives an empty one. A
    // refusal is the empty list, while none saved and unreadable replies give nothing.
    struct Case {
        const char* name;
        Reply reply;
        const char* custType;
        std::optional<std::size_t> count;
    } cases[] = {
        {"a domestic page", Reply::json(page), "1", 2},
        {"refused", Reply::json({{"statusCode", "N"}}), "1", 0},
        {"none saved", Reply::json({{"statusCode", "Y"}, {"queryUserCustDto", {{"custNumSum", "0"}}}}), "1",
         std::nullopt},
        {"unreadable", Reply::nonJson(), "1", std::nullopt},
        {"nested too deep",
         Reply::bytes(R"({"statusCode":"Y","queryUserCustDto":{"custNumSum":"1","list":)" +
                          lanyu::testing::nestedArrays() + "}}",
                      "application/json"),
         "1", std::nullopt},
        {"an international page", Reply::json(page), "2", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ph->failNext(PassengerHost::kListPath, c.reply);
        std::optional<std::vector<NewPassengerModel>> got;
        offMain([&] { got = PassengerModels::shareTance()->getPassengerFromePageNO("1", c.custType); });
        ASSERT_EQ(got.has_value(), c.count.has_value());
        if (!got) continue;
        ASSERT_EQ(got->size(), *c.count);
        if (got->empty()) continue;
        // The same page is used for both tabs, and its first passenger has both names. The
        // custType asked for decides which name is checked.
        if (std::string(c.custType) == "1") EXPECT_EQ(got->front().nameCN, "张三");
        else EXPECT_EQ(got->front().familyNameEN, "ZHANG");
    }
    auto sent = host.requestsTo(PassengerHost::kListPath).back();
    // The blocking calls send their fields in the query and not in the form. The last case was the
    // international one, hence custType "2".
    EXPECT_EQ(sent.query.at("pageNo"), "1");
    EXPECT_EQ(sent.query.at("custType"), "2");

    std::optional<json> types, none;
    json deleted;
    offMain([&] {
        types = PassengerModels::shareTance()->getCardType();
        deleted = PassengerModels::shareTance()->deletePaessngerWithNo("C42");
    });
    ASSERT_TRUE(types);
    EXPECT_EQ((*types)["cardTypes"][0]["cardTypeName"], "身份证");
    EXPECT_EQ(host.requestsTo(PassengerHost::kDeletePath).back().query.at("userCustId"), "C42");
    ph->failNext(PassengerHost::kCardTypePath, Reply::json(json::object()));
    offMain([&] { none = PassengerModels::shareTance()->getCardTypeGuoWai(); });
    EXPECT_FALSE(none) << "an empty reply gives nothing";
    ph->failNext(PassengerHost::kDeletePath, Reply::bytes(lanyu::testing::nestedArrays(), "application/json"));
    offMain([&] { deleted = PassengerModels::shareTance()->deletePaessngerWithNo("C42"); });
    // A delete returns the parsed reply itself, so an unreadable body shows up as a discarded
    // value and not as a missing one.
    EXPECT_TRUE(deleted.is_discarded()) << "nested too deep: unreadable, as a body that is not JSON";
}

TEST_F(PassengerRequestsTest, ATaggingHostNeverGetsOneTravellersPassengersServedToTheNext) {
    // The host names each traveller's own passenger; the tag it sends would let a reply kept
    // for one traveller answer the same page asked by another.
    host.route("POST", PassengerHost::kListPath, httptest::tagging([](const hostsim::Request& r) {
                   const auto user = r.query.find("userId"); // the blocking twin sends its fields in the query
                   // A request without a user id is answered as the second traveller, so leaving
                   // the id out would fail the U1001 cases.
                   const bool first = user != r.query.end() && user->second == "U1001";
                   const json passenger = {{"nameCN", first ? "张三" : "李四"}};
                   return Reply::json({{"statusCode", "Y"},
                                       {"queryUserCustDto", {{"custNumSum", "1"}, {"list", {passenger}}}}});
               }));
    // The first traveller returns at the end, so a reply kept from either of the earlier calls
    // would show the wrong name or a tag.
    const struct {
        const char* userId;
        const char* passenger;
    } cases[] = {{"U1001", "张三"}, {"U2002", "李四"}, {"U1001", "张三"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userId);
        // Only the user id changes. Page and custType stay the same, which makes the requests as
        // alike as two travellers' can be.
        User::sharedInstance()->setUserId(c.userId);
        std::optional<std::vector<NewPassengerModel>> got;
        offMain([&] { got = PassengerModels::shareTance()->getPassengerFromePageNO("1", "1"); });
        ASSERT_TRUE(got);
        ASSERT_EQ(got->size(), 1u);
        EXPECT_EQ(got->front().nameCN, std::string(c.passenger));
        // Right names alone would not prove it: the request must also go out without the tag
        // received earlier, so the host has no reason to answer that nothing changed.
        EXPECT_FALSE(httptest::sentTag(host.requestsTo(PassengerHost::kListPath).back()));
    }
}

} // namespace
