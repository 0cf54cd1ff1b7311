/*
 * Checks the three delivery requests (submit, list, detail) against a simulated host, from the
 * enciphered form field to the values the handlers receive. Each request needs a pair of texts
 * that the shared data center holds; if none is held it is fetched first, and an unreadable reply
 * drops it. The helpers start a request and return a Heard record, and done waits until the
 * handlers have run and the queue is empty. Cases that concern a held pair therefore begin with a
 * successful list request.
 */
#include <gtest/gtest.h>

#include "classes/express/DeliveryDataCenter.h"
#include "hostsim/Request.h"
#include "platform/net/kit/OperationQueue.h"
#include "tests/classes/express/ExpressFixture.h"
#include "tests/support/HeapAsked.h"

namespace {
using nlohmann::json;
using hostsim::ExpressHost;
using hostsim::Reply;

// What one request's handlers heard.
struct Heard {
    // Counters in place of flags make a handler that is called twice visible.
    int successes = 0;
    int errors = 0;
    std::string error;
    std::string waybill;
    ExpressPage page;
    ExpressDetails details;
    int total() const { return successes + errors; }
};

class DeliveryRequestsTest : public expresstest::ExpressFixture {
protected:
    std::shared_ptr<Heard> order(DeliveryDataCenter::Params fields = {}, DeliveryDataCenter::StillWanted wanted = {}) {
        auto h = std::make_shared<Heard>();
        // emplace leaves a usersId given by the caller in place and only fills a missing one.
        fields.emplace("usersId", expresstest::kUser);
        // The handlers share ownership of the record, as they run after this function has returned
        // and may outlast the test's own pointer.
        DeliveryDataCenter::postDeliveryOrder_DataCenter(
            fields, [h](const std::string& no) { ++h->successes, h->waybill = no; },
            [h](const std::string& e) { ++h->errors, h->error = e; }, std::move(wanted));
        return h;
    }
    std::shared_ptr<Heard> list(const std::string& user = expresstest::kUser) {
        auto h = std::make_shared<Heard>();
        DeliveryDataCenter::requestDeliveryList_DataCenter(
            {{"usersId", user}, {"pageSize", "5"}, {"pageIndex", "1"}}, [h](const ExpressPage& p) { ++h->successes, h->page = p; },
            [h](const std::string& e) { ++h->errors, h->error = e; });
        return h;
    }
    std::shared_ptr<Heard> detail(const std::string& no) {
        auto h = std::make_shared<Heard>();
        DeliveryDataCenter::requestDeliveryDetail_DataCenter(
            {{"usersId", expresstest::kUser}, {"expressNo", no}}, [h](const ExpressDetails& d) { ++h->successes, h->details = d; },
            [h](const std::string& e) { ++h->errors, h->error = e; });
        return h;
    }
    std::shared_ptr<Heard> done(std::shared_ptr<Heard> h) {
        // Waiting for a handler alone would return too early to notice a second call. With the
        // queue empty as well, the count is final and the checks on what the host received see the
        // complete request.
        waitFor([&] { return h->total() > 0 && net::kit::OperationQueue::shared()->operationCount() == 0; });
        EXPECT_EQ(h->total(), 1) << "exactly one handler";
        return h;
    }
    // A dropped pair shows as a null pointer or as an array that does not have two entries; both
    // read as not held.
    bool pairHeld() const {
        auto p = DeliveryDataCenter::sharedInstance()->passwordArray();
        return p && p->size() == 2;
    }
};

TEST_F(DeliveryRequestsTest, WithAPairHeldTheRequestIsOneEncipheredFieldOfBaseAndActionFields) {
    auto first = done(list());
    ASSERT_EQ(first->successes, 1) << first->error;
    // The list request found no pair and fetched one. The count must still be 1 after the detail
    // request.
    EXPECT_EQ(pairFetches(), 1u);
    auto second = done(detail(waybillNo(0)));
    ASSERT_EQ(second->successes, 1) << second->error;
    EXPECT_EQ(pairFetches(), 1u) << "a held pair is used, not fetched again";

    const auto sent = host.requestsTo(ExpressHost::kDetailPath);
    ASSERT_EQ(sent.size(), 1u);
    // The form has nothing but "data"; the user and waybill travel only inside it, enciphered.
    EXPECT_EQ(sent[0].form.size(), 1u);
    EXPECT_EQ(sent[0].form.count("data"), 1u);
    const json opened = express->lastOpened(ExpressHost::kDetailPath);
    EXPECT_EQ(opened.value("expressNo", ""), waybillNo(0));
    EXPECT_EQ(opened.value("usersId", ""), expresstest::kUser);
    for (const char* base : {"userId", "loginId", "deviceSN", "terminalType", "lang", "channelId", "moneyClassId"})
        EXPECT_TRUE(opened.contains(base)) << base;
    // Numbers and booleans must be sent as texts too, so one value of another type fails here with
    // its key.
    for (const auto& [k, v] : opened.items()) EXPECT_TRUE(v.is_string()) << k;

    // One page carries the five entries asked for, while the total speaks of all 12 applications.
    EXPECT_EQ(first->page.detailList.size(), 5u);
    EXPECT_EQ(first->page.totalRecord, "12");
    EXPECT_EQ(second->details.statusRecordList.size(), 3u);
    EXPECT_EQ(second->details.statusRecordList.back().reason, "所寄物品含锂电池，不符合航空运输规定");
}

TEST_F(DeliveryRequestsTest, APairOfThreeTextsFailsAndTheNextRequestFetchesAgain) {
    // The key reply must be exactly two texts. Three are refused as a connection failure, not as a
    // format error, and nothing of them is stored.
    host.route("POST", expresstest::kKeyPath, Reply::json(json::array({"a1b2c3d4e5", "f6g7h8i9j0", "k1"})));
    auto h = done(list());
    EXPECT_EQ(h->error, "网络连接失败，请重新尝试连接！");
    EXPECT_FALSE(pairHeld());
    // The route handler stays with the host, so it captures its own copy of the pointer; a lambda
    // cannot capture the fixture's member by name.
    auto p = protocol;
    host.route("POST", expresstest::kKeyPath, [p](const hostsim::Request& r) {
        auto pair = p->issuePair(hostsim::HostProtocol::deviceSNOf(r));
        return Reply::json(json::array({pair.first, pair.second}));
    });
    auto again = done(list());
    EXPECT_EQ(again->successes, 1) << again->error;
    // The refused reply counts as a fetch too: one for the three texts, one for the good pair.
    EXPECT_EQ(pairFetches(), 2u);
}

// Replies that cannot be deciphered or read are a format error and drop the pair, so the next
// request fetches a fresh one; the host's own refusal keeps it.
TEST_F(DeliveryRequestsTest, UnreadableRepliesAreAFormatErrorAndDropThePair) {
    struct Case {
        const char* name;
        const char* path;
        // Each case sets either this or raw. This one is enciphered like a normal reply, so the
        // failure lies in its content; raw replaces the body and fails at deciphering.
        std::optional<json> answer; // enciphered as usual
        std::optional<Reply> raw;
    };
    const std::vector<Case> cases = {
        {"empty waybill number", ExpressHost::kOrderPath, json{{"ifSuccess", "Y"}, {"expressNo", ""}}, {}},
        {"missing waybill number", ExpressHost::kOrderPath, json{{"ifSuccess", "Y"}}, {}},
        {"numeric waybill number", ExpressHost::kOrderPath, json{{"ifSuccess", "Y"}, {"expressNo", 12}}, {}},
        {"numeric ifSuccess", ExpressHost::kOrderPath, json{{"ifSuccess", 1}, {"description", "x"}}, {}},
        {"boolean ifSuccess", ExpressHost::kListPath, json{{"ifSuccess", true}}, {}},
        {"detailList a text", ExpressHost::kListPath, json{{"ifSuccess", "Y"}, {"detailList", "x"}}, {}},
        {"detailList null", ExpressHost::kListPath, json{{"ifSuccess", "Y"}, {"detailList", nullptr}}, {}},
        {"detailList of numbers", ExpressHost::kListPath, json{{"ifSuccess", "Y"}, {"detailList", {1}}}, {}},
        {"statusRecordList a text", ExpressHost::kDetailPath, json{{"ifSuccess", "Y"}, {"statusRecordList", "x"}}, {}},
        {"undecipherable body", ExpressHost::kOrderPath, {}, Reply::text(200, "not-base64!")},
        {"deciphers to no object", ExpressHost::kListPath, json::array({1, 2}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round has dropped the pair, so each round obtains a new one first.
        // Otherwise the final check would pass without this reply having dropped anything.
        ASSERT_EQ(done(list())->successes, 1);
        ASSERT_TRUE(pairHeld());
        if (c.answer) express->answerNext(c.path, *c.answer);
        if (c.raw) express->failNext(c.path, *c.raw);
        const std::string path = c.path;
        // The path selects the request that will meet the prepared reply; with another helper the
        // reply would stay unused.
        auto h = done(path == ExpressHost::kOrderPath ? order() : path == ExpressHost::kListPath ? list() : detail(waybillNo(0)));
        EXPECT_EQ(h->error, "返回数据格式错误");
        EXPECT_FALSE(pairHeld());
    }
}

TEST_F(DeliveryRequestsTest, TheHostsRefusalIsToldWithItsDescriptionAndKeepsThePair) {
    ASSERT_EQ(done(list())->successes, 1);
    express->answerNext(ExpressHost::kOrderPath, {{"ifSuccess", "N"}, {"description", "航班已满"}});
    EXPECT_EQ(done(order())->error, "航班已满");
    EXPECT_TRUE(pairHeld());
    // A refusal without a description has nothing to show the user, so the general format message
    // takes its place.
    express->answerNext(ExpressHost::kOrderPath, {{"ifSuccess", "N"}, {"description", ""}});
    EXPECT_EQ(done(order())->error, "返回数据格式错误");
    EXPECT_EQ(done(list(expresstest::kShortUser))->error, hostsim::kExpressUserRefusedText)
        << "another traveller's applications are refused";
}

TEST_F(DeliveryRequestsTest, NumericCountersAndMissingValuesReadEmpty) {
    ASSERT_EQ(done(list())->successes, 1);
    // Only text values are taken over. The number 1, the null and the absent totalRecord all read
    // as empty, while "5" is kept, and none of them makes the whole reply fail.
    express->answerNext(ExpressHost::kListPath, {{"ifSuccess", "Y"},
                                                 {"pageIndex", 1},
                                                 {"pageSize", "5"},
                                                 {"totalPage", nullptr},
                                                 {"detailList", {{{"expressNo", "E1"}, {"status", 3}}}}});
    auto h = done(list());
    ASSERT_EQ(h->successes, 1) << h->error;
    EXPECT_EQ(h->page.pageIndex, "");
    EXPECT_EQ(h->page.pageSize, "5");
    EXPECT_EQ(h->page.totalPage, "");
    EXPECT_EQ(h->page.totalRecord, "");
    ASSERT_EQ(h->page.detailList.size(), 1u);
    EXPECT_EQ(h->page.detailList[0]->status, "");
    EXPECT_EQ(h->page.detailList[0]->goodsName, "");
    // A missing detailList is an empty list and a success. A null or a text under that key is a
    // format error, as the table of unreadable replies shows.
    express->answerNext(ExpressHost::kListPath, {{"ifSuccess", "Y"}});
    EXPECT_TRUE(done(list())->page.detailList.empty());
    express->answerNext(ExpressHost::kDetailPath,
                        {{"ifSuccess", "Y"}, {"goodsName", "茶叶"}, {"statusRecordList", {{{"statusId", "2"}, {"reason", nullptr}}}}});
    auto d = done(detail("E1"));
    EXPECT_EQ(d->details.goodsName, "茶叶");
    ASSERT_EQ(d->details.statusRecordList.size(), 1u);
    EXPECT_EQ(d->details.statusRecordList[0].reason, "");
}

TEST_F(DeliveryRequestsTest, AForgottenPairFailsOnceThenAFreshPairIsFetched) {
    ASSERT_EQ(done(list())->successes, 1);
    // The host no longer knows the pair that the client still holds. The next request fails and
    // drops it, and the one after fetches anew, which makes two fetches in total.
    protocol->forgetPairs();
    EXPECT_EQ(done(list())->error, "返回数据格式错误");
    auto h = done(list());
    EXPECT_EQ(h->successes, 1) << h->error;
    EXPECT_EQ(pairFetches(), 2u);
}

TEST_F(DeliveryRequestsTest, ASubmissionNoLongerWantedIsNotPostedWhenThePairArrives) {
    // No pair is held yet, so the request has to fetch one first, and the predicate is asked
    // between that fetch and the post.
    auto h = order({{"goodsName", "鲜花"}}, [] { return false; });
    // done cannot be used here, since it expects one handler call and this request must make none.
    // The arrival of the pair marks the end instead.
    waitFor([&] { return pairHeld() && net::kit::OperationQueue::shared()->operationCount() == 0; });
    EXPECT_TRUE(host.requestsTo(ExpressHost::kOrderPath).empty());
    EXPECT_EQ(h->total(), 0);
    // The host's own records confirm it: the user still has the 12 applications from the start.
    EXPECT_EQ(express->applications(expresstest::kUser).size(), 12u);
}

// A long list of statuses or applications is read in place from the opened reply, not copied
// element by element first: the bytes asked stay within twice a bare parse of the same reply.
TEST_F(DeliveryRequestsTest, ALongListIsReadWithoutCopyingItsElements) {
    json records = json::array();
    // 2000 records with 12 notes each hold 24,000 small objects, so a copy made element by element
    // would stand out clearly in the bytes counted.
    for (int k = 0; k < 2000; ++k) {
        json notes = json::array();
        for (int i = 0; i < 12; ++i) notes.push_back({{"a", i}, {"b", k}});
        records.push_back({{"status", "S"}, {"notes", std::move(notes)}});
    }
    struct Case {
        const char* name;
        const char* path;
        const char* list;
    };
    for (const Case& c : {Case{"statuses", ExpressHost::kDetailPath, "statusRecordList"},
                          Case{"applications", ExpressHost::kListPath, "detailList"}}) {
        SCOPED_TRACE(c.name);
        // Getting the pair beforehand keeps the key request and its allocations out of the
        // measurement.
        ASSERT_EQ(done(list())->successes, 1) << "a pair held";
        const json reply = {{"ifSuccess", "Y"}, {c.list, records}};
        express->answerNext(c.path, reply);
        const std::string body = reply.dump();
        // The bare parse is the yardstick. The body is written out before, so that the dump does
        // not count towards it.
        const double parse = static_cast<double>(lanyu::testing::heapAskedBy([&] { EXPECT_TRUE(json::parse(body).is_object()); }));
        std::shared_ptr<Heard> h;
        const double asked = static_cast<double>(lanyu::testing::heapAskedBy(
            [&] { h = done(std::string(c.path) == ExpressHost::kDetailPath ? detail("E1") : list()); }));
        ASSERT_EQ(h->successes, 1) << h->error;
        // Each case fills one of the two lists and leaves the other empty, so the sum is the
        // length of the one under test, 2000.
        EXPECT_EQ(h->details.statusRecordList.size() + h->page.detailList.size(), records.size());
        EXPECT_LT(asked, 2 * parse) << asked << " bytes asked, a parse asks " << parse;
    }
}

} // namespace
