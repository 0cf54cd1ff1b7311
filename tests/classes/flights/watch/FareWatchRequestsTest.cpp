/*
 * Checks the layer beneath the screens: how a watch record turns the host's values into its own,
 * and how the shared data centre sends the list, add, change and delete requests. Each request
 * ends in a success or a failure callback; the helpers gather either into one small record and
 * wait for it, so a test reads like a plain call. Failures of transport or parsing arrive as an
 * error text, whereas a refused add, change or delete arrives as a normal reply.
 */
#include <gtest/gtest.h>

#include "classes/flights/watch/Bespeak.h"
#include "classes/flights/watch/GetBespeakDataCenter.h"
#include "hostsim/Request.h"
#include "platform/foundation/RunLoop.h"
#include "tests/classes/flights/watch/WatchFixture.h"

namespace {
using nlohmann::json;
using hostsim::FareWatchHost;
using hostsim::Reply;

// Absent text, text that is no number, zero and anything above 9999 become "9999". Other text is
// kept unchanged, fractions and the minus sign of "-5" included.
TEST(FareWatchRecord, ThePriceCapKeepsWhatIsAboveZeroAndAtMost9999) {
    const std::pair<Bespeak::Text, std::string> cases[] = {
        {"", "9999"}, {std::nullopt, "9999"}, {"null", "9999"}, {"0", "9999"}, {"abc", "9999"},
        {"10000", "9999"}, {"9999", "9999"}, {"1", "1"}, {"-5", "-5"}, {"800.5", "800.5"}};
    for (const auto& [given, kept] : cases) {
        Bespeak b;
        b.setPrice(given);
        EXPECT_EQ(b.topPrice, kept) << given.value_or("(absent)");
    }
}

TEST(FareWatchRecord, HoursWaysAndDaysAreReadAsTheHostWritesThem) {
    Bespeak b;
    // Reading and writing use different texts: the host's "0901-2100" is read as choice "1", which
    // is written back as "0900-2100". An absent segment means the whole day, choice "3", and is
    // written as an empty string.
    b.setTimeIntervalByInterval("0901-2100");
    EXPECT_EQ(b.timeInterval, "1");
    b.setTimeIntervalByInterval("2101-0900");
    EXPECT_EQ(b.timeInterval, "2");
    b.setTimeIntervalByInterval(std::nullopt);
    EXPECT_EQ(b.timeInterval, "3");
    EXPECT_EQ(Bespeak::getTimeIntervalStr("1"), "0900-2100");
    EXPECT_EQ(Bespeak::getTimeIntervalStr("3"), "");

    // The account of type 5 loses its first two characters, so "ab123" leaves "123". Type 1 comes
    // twice to show that the entries are applied in order, and the types appear both as numbers
    // and as text.
    b.setInformWay(json::array({{{"INFORM_TYPE", 5}, {"INFROM_ACCOUNT", "ab123"}},
                                {{"INFORM_TYPE", "3"}, {"INFROM_ACCOUNT", "ignored"}},
                                {{"INFORM_TYPE", 1}, {"INFROM_ACCOUNT", "139"}},
                                {{"INFORM_TYPE", 1}, {"INFROM_ACCOUNT", "138"}}}));
    EXPECT_EQ(b.isProgram, "1");
    EXPECT_EQ(b.deviceId, "123");
    EXPECT_EQ(b.mobile, "138") << "a later entry of a way wins";
    EXPECT_EQ(b.isMail, std::nullopt) << "a way not chosen has no flag at all";
    EXPECT_EQ(b.isMicroMessage, std::nullopt);

    InternationalUtil::setUserlanguage("zh-Hans");
    // The month and day are cut out of a full date, "2012-12-25" giving 12 and 25. The second text
    // ends before a day and is passed through.
    b.setAllTimeWithSetEarliestTime("2012-12-25", "2012-1");
    EXPECT_EQ(b.earliestTimeShow, "12月25日");
    EXPECT_EQ(b.latstTimeShow, "2012-1") << "too short to cut: shown as received";
    for (const char* lang : {"zh-Hant", "en", "ja"}) {
        InternationalUtil::setUserlanguage(lang);
        b.setAllTimeWithSetEarliestTime("2012-12-25", "2012-12-31");
        EXPECT_EQ(b.earliestTimeShow, "12-25") << lang;
    }
    InternationalUtil::setUserlanguage("zh-Hans");
}

class FareWatchRequestsTest : public watchtest::WatchFixture {
protected:
    // What one request reported. The error is set by the failure callback alone, so its absence
    // together with a page or a result means success.
    struct Heard {
        int calls = 0;
        std::shared_ptr<Bespeak> page;
        json result;
        std::optional<std::string> error;
    };
    Heard listPage(const std::string& no = "1") {
        Heard h;
        Bespeak arg;
        arg.pageNo = no;
        arg.pageRange = "5";
        GetBespeakDataCenter::sharedInstance()->getBespeakData(
            arg, [&](std::shared_ptr<Bespeak> p) { ++h.calls, h.page = p; }, [&](const std::string& t) { ++h.calls, h.error = t; });
        // The callbacks write into the local record by reference, so the function must not return
        // before one of them has run.
        waitFor([&] { return h.calls > 0; });
        return h;
    }
    // A complete watch as the form would hand it over: a flag for each way of notice, with empty
    // accounts for those not chosen. Choice "3" for the hours makes the segment sent an empty
    // string.
    static Bespeak newWatch() {
        Bespeak w;
        w.startApTC = "SHA", w.startCity = "上海", w.arriveApTC = "PEK", w.arriveCity = "北京";
        w.topPrice = "800", w.earliestTime = "2027-01-10", w.latstTime = "2027-01-20";
        w.isMessage = "1", w.mobile = "13800138000", w.isMail = "0", w.email = "", w.isMicroMessage = "0";
        w.microMessage = "", w.isProgram = "1", w.deviceId = watchtest::kUser, w.timeInterval = "3";
        return w;
    }
    // Wraps any request that hands on JSON: the caller receives the two callbacks and passes them
    // to the method under test, and the one that runs is returned as a record.
    template <typename Call>
    Heard send(Call call) {
        Heard h;
        call([&](const json& r) { ++h.calls, h.result = r; }, [&](const std::string& t) { ++h.calls, h.error = t; });
        waitFor([&] { return h.calls > 0; });
        return h;
    }
};

TEST_F(FareWatchRequestsTest, ListFailuresSayWhatWentWrong) {
    // A JSON array parses but is no object, so it counts as unreadable just like a reply that is
    // no JSON. The lower-case "y" is not taken for success, and the host's own text is handed on.
    const std::pair<Reply, std::string> cases[] = {
        {Reply::empty(), "网络连接异常,请稍后再试!"},
        {Reply::json(json::array({1, 2})), "数据解析失败"},
        {Reply::nonJson(), "数据解析失败"},
        {Reply::json({{"ifSuccess", "y"}, {"errMsg", "会话已过期"}}), "会话已过期"},
    };
    for (const auto& [reply, text] : cases) {
        watches->failNext(FareWatchHost::kListPath, reply);
        EXPECT_EQ(listPage().error, text);
    }
}

TEST_F(FareWatchRequestsTest, ListRepliesBecomeWatches) {
    // Success without entries or a total is still a page: an empty list and a null total, which
    // differs from a total of 0.
    watches->failNext(FareWatchHost::kListPath, Reply::json({{"ifSuccess", "Y"}}));
    auto bare = listPage();
    ASSERT_TRUE(bare.page);
    EXPECT_TRUE(bare.page->resList.empty());
    EXPECT_TRUE(bare.page->tol.is_null());

    auto entry = watchtest::watch("SHA", "PEK", "2027-01-10", "2027-01-20", 0, 3);
    // The account carries a two-character prefix that the record strips, leaving the traveller's
    // id expected below.
    entry["informInfoList"] = json::array({{{"INFORM_TYPE", 5}, {"INFROM_ACCOUNT", "IDU3001"}}});
    watches->addWatch(watchtest::kUser, entry);
    auto one = listPage();
    ASSERT_TRUE(one.page) << one.error.value_or("");
    ASSERT_EQ(one.page->resList.size(), 1u);
    const Bespeak& w = *one.page->resList[0];
    EXPECT_EQ(w.status, "3") << "a number made into text";
    EXPECT_EQ(w.topPrice, "9999") << "a cap of 0";
    EXPECT_EQ(w.bespeakId, "101");
    EXPECT_EQ(w.deviceId, watchtest::kUser);
    EXPECT_EQ(w.earliestTimeShow, "01月10日");
    EXPECT_EQ(one.page->tol, 1);
    const auto sent = host.requestsTo(FareWatchHost::kListPath).back();
    EXPECT_EQ(sent.field("statusList"), "0,2,3,4");
    EXPECT_EQ(sent.field("channelId"), "-2");
}

TEST_F(FareWatchRequestsTest, AddChangeAndDeleteSendTheirFieldsAndHandOnTheReply) {
    auto center = GetBespeakDataCenter::sharedInstance();
    auto added = send([&](auto ok, auto fail) { center->addBespeakData(newWatch(), ok, fail); });
    EXPECT_EQ(added.result["ResponeseData"]["ifSuccess"], "Y");
    auto sent = host.requestsTo(FareWatchHost::kAddPath).back();
    EXPECT_EQ(sent.field("channelId"), "2");
    EXPECT_EQ(sent.field("notifyTimeSegmeng"), "") << "all day";
    EXPECT_EQ(sent.field("isProgram"), "1");
    EXPECT_EQ(sent.field("codeType"), "0");
    EXPECT_EQ(sent.field("appntChannelType"), "3");
    EXPECT_EQ(sent.form.count("Etag"), 0u) << "no reply of these paths is kept";
    ASSERT_EQ(watches->watches(watchtest::kUser).size(), 1u);

    Bespeak change = newWatch();
    change.bespeakId = "999";
    // The id is unknown to the host, yet the success callback runs, since the reply itself was
    // readable. Callers must therefore look at ifSuccess before they treat a change as done.
    auto refused = send([&](auto ok, auto fail) { center->updateBespeakData(change, ok, fail); });
    EXPECT_EQ(refused.result["ResponeseData"]["ifSuccess"], "N") << "a refusal is the caller's to read";
    EXPECT_EQ(refused.result["ResponeseData"]["errMsg"], "该预约不存在");
    // The id of the watch added above; the host's numbering starts at 101.
    change.bespeakId = "101";
    change.topPrice = "500";
    auto changed = send([&](auto ok, auto fail) { center->updateBespeakData(change, ok, fail); });
    EXPECT_EQ(changed.result["ResponeseData"]["ifSuccess"], "Y");
    sent = host.requestsTo(FareWatchHost::kUpdatePath).back();
    EXPECT_EQ(sent.field("channelId"), "2");
    EXPECT_EQ(sent.field("bookId"), "101");
    // The cap was sent as text and the host keeps it as a number.
    EXPECT_EQ(watches->watches(watchtest::kUser)[0]["topPrice"], 500);

    // Both prepared replies come in place of the host's handling, so the watch survives the two
    // failed deletes and the third still finds it.
    watches->failNext(FareWatchHost::kDeletePath, Reply::nonJson());
    EXPECT_EQ(send([&](auto ok, auto fail) { center->deleteBespeak("101", ok, fail); }).error, "数据解析失败");
    watches->failNext(FareWatchHost::kDeletePath, Reply::empty());
    EXPECT_EQ(send([&](auto ok, auto fail) { center->deleteBespeak("101", ok, fail); }).error, "网络连接异常,请稍后再试!");
    auto gone = send([&](auto ok, auto fail) { center->deleteBespeak("101", ok, fail); });
    EXPECT_EQ(gone.result["ResponeseData"]["ifSuccess"], "Y");
    EXPECT_EQ(host.requestsTo(FareWatchHost::kDeletePath).back().field("channelId"), "-2");
    EXPECT_TRUE(watches->watches(watchtest::kUser).empty());
}

// Shows that both rules are enforced by the host as well: the data centre sends the eleventh watch
// without counting. After the sign-in changes, 101 belongs to someone else, and the refused delete
// leaves the first traveller's ten untouched.
TEST_F(FareWatchRequestsTest, TheHostRefusesAnEleventhWatchAndAnotherTravellersWatch) {
    auto center = GetBespeakDataCenter::sharedInstance();
    addWatches(10);
    auto eleventh = send([&](auto ok, auto fail) { center->addBespeakData(newWatch(), ok, fail); });
    EXPECT_EQ(eleventh.result["ResponeseData"]["ifSuccess"], "N");
    EXPECT_FALSE(eleventh.result["ResponeseData"].value("errMsg", "").empty());
    signIn("U3002");
    auto other = send([&](auto ok, auto fail) { center->deleteBespeak("101", ok, fail); });
    EXPECT_EQ(other.result["ResponeseData"]["ifSuccess"], "N");
    EXPECT_EQ(watches->watches(watchtest::kUser).size(), 10u);
}

} // namespace
