// The taxi requests against the fake host: what each sends, and every kind of reply turned into
// the success value or the text the screens show, handed over on a later turn of the main loop.
#include <optional>

#include "classes/services/taxi/TaxiNetwork.h"
#include "classes/services/taxi/TaxiOrderModel.h"
#include "classes/services/taxi/TaxiService.h"
#include "classes/common/CacheUtil.h"
#include "tests/classes/services/taxi/TaxiFixture.h"
#include "tests/support/SharedState.h"

namespace taxitest {
namespace {

// Presence decides, not content: done() asks whether either optional holds something, so a JSON
// null or an empty error text still counts as heard.
struct Heard {
    std::optional<nlohmann::json> value;
    std::optional<std::string> error;
    bool done() const { return value || error; }
};

class TaxiRequestsTest : public TaxiFixture {
protected:
    // Runs the call until a handler ran; exactly one of them runs.
    Heard call(const std::function<void(TaxiService::Success, TaxiService::ErrorHandler)>& start) {
        // The result and the counter live in shared pointers that the handlers copy. If the wait
        // below gives up, call() returns, and a handler that runs later still writes to living
        // memory rather than to a dead stack frame.
        auto heard = std::make_shared<Heard>();
        auto calls = std::make_shared<int>(0);
        start([heard, calls](const nlohmann::json& v) { heard->value = v, ++*calls; },
              [heard, calls](const std::string& e) { heard->error = e, ++*calls; });
        // The wait ends at the first handler, so by itself it would not notice a second one.
        EXPECT_TRUE(d().waitUntil([&] { return heard->done(); }, 10));
        // Drains what is still queued, so that a second handler call for the same request would
        // show up in the count below.
        d().runUntilIdle();
        EXPECT_EQ(*calls, 1);
        return *heard;
    }
    // The latest request the host got on that path. With none, the failure is recorded and a
    // default request is returned, because back() on an empty list is undefined; the caller's
    // field checks then go on against that default.
    hostsim::Request last(const char* path) {
        auto all = host.requestsTo(path);
        EXPECT_FALSE(all.empty());
        return all.empty() ? hostsim::Request{} : all.back();
    }
};

TEST_F(TaxiRequestsTest, RepliesBecomeValuesOrTexts) {
    const std::string network = "网络连接异常,请稍后再试", format = "返回数据格式错误";
    using Start = std::function<void(TaxiService::Success, TaxiService::ErrorHandler)>;
    // These wrappers bring calls with different arguments to one shape, so the table can name a
    // call and call() can run it without knowing which it is.
    const Start code = [](auto s, auto e) { TaxiService::getPhoneVerificationCode("13912345678", s, e); };
    const Start promotions = [](auto s, auto e) { TaxiService::getPromotionsInfo(s, e); };
    const Start list = [](auto s, auto e) { TaxiService::getUserBooktaxiOrderListIndex("1", "8", s, e); };
    const Start cancel = [](auto s, auto e) { TaxiService::cancelUserBooktaxiOrder("1", s, e); };
    struct Case {
        const char* name;
        const char* path;
        Start start;
        // Without a reply nothing is queued, and the host gives its own answer for that path.
        std::optional<hostsim::Reply> reply;
        std::optional<std::string> error; // nothing: the success handler
    };
    // An empty body is told apart from a body of the wrong shape: no bytes give the network text,
    // while "{}", text that is no JSON, an array in place of an object, an object in place of an
    // array and "[]" give the format text.
    const Case cases[] = {
        {"empty body", hostsim::TaxiHost::kCodePath, code, hostsim::Reply::empty(), network},
        {"empty object", hostsim::TaxiHost::kCodePath, code, hostsim::Reply::text(200, "{}"), format},
        {"not JSON", hostsim::TaxiHost::kCancelPath, cancel, hostsim::Reply::nonJson(), format},
        {"array for an object", hostsim::TaxiHost::kListPath, list, hostsim::Reply::text(200, "[{\"a\":1}]"), format},
        {"object for the promotions", hostsim::TaxiHost::kPromotionsPath, promotions,
         hostsim::Reply::text(200, "{\"paraVallue\":\"x\"}"), format},
        {"empty promotions", hostsim::TaxiHost::kPromotionsPath, promotions, hostsim::Reply::text(200, "[]"), format},
        {"a refusal is a value", hostsim::TaxiHost::kCancelPath, cancel, std::nullopt, std::nullopt},
        {"promotions", hostsim::TaxiHost::kPromotionsPath, promotions, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply has to be queued before the call starts, as it is meant for the next request
        // on that path.
        if (c.reply) taxi->failNext(c.path, *c.reply);
        const Heard heard = call(c.start);
        if (c.error) {
            // An unexpected success shows as the text "(success)" in the mismatch, instead of
            // reading an empty optional.
            EXPECT_EQ(heard.error.value_or("(success)"), *c.error);
        } else {
            // The streamed text is evaluated only when the expectation fails, which is when error
            // holds a value, so the dereference never meets an empty optional.
            EXPECT_FALSE(heard.error) << *heard.error;
            EXPECT_TRUE(heard.value && !heard.value->empty());
        }
    }
}

TEST_F(TaxiRequestsTest, FieldsAsTheHostReadsThem) {
    InternationalUtil::setUserlanguage("en");
    call([](auto s, auto e) { TaxiService::getPhoneVerificationCode("13912345678", s, e); });
    auto r = last(hostsim::TaxiHost::kCodePath);
    EXPECT_EQ(r.field("lang"), "zh_cn"); // the SMS is Chinese whatever the interface says
    EXPECT_EQ(r.field("flag"), "2");
    EXPECT_EQ(r.field("phoneNo"), "13912345678");
    EXPECT_FALSE(r.field("remoteIp").empty());
    EXPECT_EQ(r.field("userId"), kUser);

    // A booking goes out whole: a missing position is an empty field, not the end of the list;
    // "isAirPort" only once an address was taken from a list.
    auto m = model();
    m->userTel = "13912345678";
    m->userName = "林海";
    m->startAddress = "北京市东长安街";
    m->endAddress = "北京市首都国际机场T3航站楼";
    m->bookDate = "2026-12-16 09:00:00";
    // Two rounds on one model: the first leaves isAirPort unset, the second sets it to "5". The
    // value is assigned in each round, so neither depends on what the other left.
    for (const std::optional<std::string>& airport : {std::optional<std::string>(), std::optional<std::string>("5")}) {
        m->isAirPort = airport;
        call([m](auto s, auto e) { TaxiService::commitBooktaxiOrder(*m, s, e); });
        r = last(hostsim::TaxiHost::kBookPath);
        // field() alone cannot tell an empty field from one that was not sent: the first round
        // below expects "" for an isAirPort that is absent. The count proves that the field is
        // there.
        EXPECT_TRUE(r.form.count("fromLatitude") && r.field("fromLatitude").empty());
        EXPECT_EQ(r.field("addressTo"), "北京市首都国际机场T3航站楼");
        EXPECT_EQ(r.field("reserveDate"), "2026-12-16 09:00:00");
        EXPECT_EQ(r.field("cityId"), "1");
        EXPECT_EQ(r.form.count("isAirPort"), airport ? 1u : 0u);
        EXPECT_EQ(r.field("isAirPort"), airport.value_or(""));
    }
}

TEST_F(TaxiRequestsTest, StatusTextsAndRecords) {
    // The flag is matched as text, not as a number: "1" has a status but "01" has none. An
    // unknown, empty or unset flag gives an empty text.
    const std::pair<std::optional<std::string>, std::string> texts[] = {
        {"0", "受理中"}, {"1", "派单中"}, {"2", "预约成功"}, {"3", "预约失败"}, {"4", "预约取消"},
        {"5", "已乘车"}, {"6", "其它"},   {"7", ""},        {"", ""},         {std::nullopt, ""}, {"01", ""}};
    for (const auto& [flag, text] : texts) EXPECT_EQ(TaxiOrderModel::getTaxiOderStatus(flag), text) << flag.value_or("nil");

    TaxiOrderModel m;
    // The id arrives as the number 17 and is kept as the text "17", while a key missing from the
    // reply leaves its member unset rather than empty.
    m.bindTaxiOrderData({{"id", 17}, {"orderNo", "TX1"}, {"flag", "0"}});
    EXPECT_EQ(m.taxiOrderID, "17");
    EXPECT_FALSE(m.addressFrom);
    m.bindTaxiOrderData(nlohmann::json::array()); // no dictionary: unchanged
    EXPECT_EQ(m.orderNo, "TX1");
    // The round trip has to keep unset apart from empty: name was never bound, so it must come
    // back without a value.
    const auto back = TaxiOrderModel::initWithCoder(m.encodeWithCoder());
    EXPECT_EQ(back.taxiOrderID, "17");
    EXPECT_EQ(back.flag, "0");
    EXPECT_FALSE(back.name);
}

TEST_F(TaxiRequestsTest, HistoryIsKeptPerLanguageAndSeenAtTheNextLoad) {
    auto m = model();
    m->userName = "林海";
    m->userTel = "13912345678";
    m->startAddress = "北京市东长安街";
    m->endAddress = "北京市大兴国际机场";
    ASSERT_TRUE(m->saveLocalData());
    EXPECT_FALSE(m->isContainPhone("13912345678")); // the list takes it at the next load
    m->loadHistoryNow();
    ASSERT_EQ(m->arrayBookHistoryList().size(), 1u);
    const auto& entry = m->arrayBookHistoryList()[0];
    EXPECT_EQ(entry.addressTo, "北京市大兴国际机场");
    // The entry is built from the booking typed in, which has no order number yet, so the member
    // stays unset.
    EXPECT_FALSE(entry.orderNo);
    EXPECT_TRUE(m->isContainPhone("13912345678"));
    // The same number one digit short: the whole number has to match, a prefix is not enough.
    EXPECT_FALSE(m->isContainPhone("1391234567"));

    InternationalUtil::setUserlanguage("en");
    // The model used so far holds the entry loaded above. Dropping the shared one before the next
    // load makes the empty list below speak for the English history and not for a leftover.
    lanyu::testing::dropShared<BookTaxiModel>();
    model()->loadHistoryNow();
    EXPECT_TRUE(model()->arrayBookHistoryList().empty());
    // A file that holds no array leaves the list as it was.
    CacheUtil::saveData(CacheObject(foundation::Value("text")), BookTaxiModel::kHistoryName, CacheUtil::kArray, true);
    model()->loadHistoryNow();
    EXPECT_TRUE(model()->arrayBookHistoryList().empty());
}

} // namespace
} // namespace taxitest
