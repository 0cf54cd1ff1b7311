// The check-in records: boarding passes from replies and from the older form, their stored
// form, the duplicate test, the ticket record, the reply readers and the form's field cipher.
#include <gtest/gtest.h>

#include "classes/common/CacheUtil.h"
#include "classes/flights/checkin/BoardSubmitArg.h"
#include "classes/flights/checkin/CheckInOnlineVC.h"
#include "classes/flights/checkin/CheckInService.h"
#include "classes/flights/checkin/CheckOnlineModel.h"
#include "classes/flights/checkin/CheckinHistory.h"
#include "classes/flights/checkin/NoLoginCheckInModel.h"
#include "hostsim/protocol/HostCipher.h"
#include "tests/support/HttpTestSupport.h"

namespace {
using nlohmann::json;

// Checks the check-in data types by calling them directly, without a screen or a running host.
// Replies become boarding passes, passes go through their stored form and back, and the restored
// pass is compared with the first one, which is how a duplicate is recognised. The other tests
// feed small JSON values to the ticket record and the reply readers, mask document numbers, and
// decipher the form's fields again with the host's side of the cipher. Only the test of the stored
// file touches the disk, so it resets the shared state first.
TEST(CheckInRecords, ABoardingPassFromACheckInReply) {
    struct Case {
        const char* name;
        json reply;
        // Words, a line break, then the short link. The break stays when either half is missing,
        // and the text "NULL" counts as no link, so the third case ends in "\n".
        std::string sendMsg;
        // The arrow with its spaces is put in even when both cities are missing, which leaves " →
        // ".
        std::string route;
    } cases[] = {
        {"whole", {{"shareWords", "我的登机牌"}, {"shareShortUrl", "http://s/1"}, {"destCity", "北京"}, {"originCity", "上海"}},
         "我的登机牌\nhttp://s/1", "上海 → 北京"},
        {"no words", {{"shareShortUrl", "http://s/1"}}, "\nhttp://s/1", " → "},
        {"no link", {{"shareWords", "我的登机牌"}, {"shareShortUrl", "NULL"}}, "我的登机牌\n", " → "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pass = BoardSubmitArg::initWithCheckInDic(c.reply);
        EXPECT_EQ(pass.sendMsg, c.sendMsg);
        EXPECT_EQ(pass.destTotoCity, c.route);
    }
}

TEST(CheckInRecords, TheOlderFormFillsTheGuestOnlyForOne) {
    // A reply that is an array and not an object gives no pass at all, where an object with absent
    // fields would give one with unset values.
    EXPECT_FALSE(BoardSubmitArg::initWithDic(json::array()));
    const json one = {{"originDate", "2026-12-01"}, {"guestList", {{{"guestName", "林海"}, {"orderHeadId", "7"}, {"seatNo", "3C"}}}}};
    auto pass = BoardSubmitArg::initWithDic(one);
    ASSERT_TRUE(pass);
    EXPECT_EQ(pass->familyName, "林海");
    EXPECT_EQ(pass->guestNameList, "林海");
    EXPECT_EQ(pass->orderHeadIdList, "7");
    EXPECT_EQ(pass->seatOccasional, "3C");
    // With two guests no single name, seat or order can stand for the pass. Both guests stay in
    // arrayGuestList, and the four single-guest fields remain unset, not empty and not filled from
    // the first guest.
    json two = one;
    two["guestList"].push_back({{"guestName", "陈晨"}});
    pass = BoardSubmitArg::initWithDic(two);
    ASSERT_TRUE(pass);
    EXPECT_EQ(pass->arrayGuestList.size(), 2u);
    EXPECT_FALSE(pass->familyName);
    EXPECT_FALSE(pass->orderHeadIdList);
    EXPECT_FALSE(pass->guestNameList);
    EXPECT_FALSE(pass->seatOccasional);
}

TEST(CheckInRecords, TheStoredFormKeepsTheCitiesSoTheSamePassIsFoundLater) {
    const auto pass = BoardSubmitArg::initWithCheckInDic(
        {{"familyName", "林海"}, {"originDateYYMMDD", "2026-12-15"}, {"destCity", "北京"}, {"originCity", "上海"},
         {"shareLongUrl", "http://p"}, {"shareWords", "w"}, {"shareShortUrl", "s"}});
    // A full round trip: everything checked below has passed through encodeWithCoder() and
    // initWithCoder(), including the share text "w\ns", which is stored already joined.
    const auto restored = BoardSubmitArg::initWithCoder(pass.encodeWithCoder());
    EXPECT_EQ(restored.destCity, "北京");
    EXPECT_EQ(restored.originCity, "上海");
    EXPECT_EQ(restored.shareLongUrl, "http://p");
    EXPECT_EQ(restored.sendMsg, "w\ns");
    EXPECT_TRUE(restored.isSamePass(pass));
    // An archive of an earlier version has no cities: it matches nothing, as before.
    auto older = pass.encodeWithCoder();
    // Only this one key is removed from the encoded pass, so the missing city alone makes the
    // comparison fail.
    older.dictionary()->erase("destCity");
    EXPECT_FALSE(BoardSubmitArg::initWithCoder(older).isSamePass(pass));
    // Absent values never match, not even each other.
    EXPECT_FALSE(BoardSubmitArg().isSamePass(BoardSubmitArg()));
}

TEST(CheckInRecords, AStoredFileThatIsNoListIsAnEmptyHistory) {
    // The reset comes first so that no history is left from another test. The first load then
    // meets no file, the second a readable archive whose root is a text and not an array; both
    // give an empty list and no error.
    httptest::resetClient();
    EXPECT_TRUE(CheckinHistory::load().empty());
    ASSERT_TRUE(CacheUtil::saveData(CacheObject(foundation::Value("not a list")), CheckinHistory::kName, CacheUtil::kArray, false));
    EXPECT_TRUE(CheckinHistory::load().empty());
}

TEST(CheckInRecords, ATicketRecord) {
    // "-" is the bare joint between two missing cities, as in "上海-北京" with both names taken away.
    const auto empty = CheckOnlineModel::initWithOrderDic(json::object());
    EXPECT_EQ(empty.cityAddress, "-");
    // A numeric cardTypeId is turned into text, 1 into "1", and the text "null" in url is read as
    // no address.
    const auto t = CheckOnlineModel::initWithOrderDic({{"oriCityName", "上海"}, {"destCityName", "北京"}, {"cardTypeId", 1}, {"url", "null"}});
    EXPECT_EQ(t.cityAddress, "上海-北京");
    EXPECT_EQ(t.cardTypeId, "1");
    EXPECT_EQ(t.url, "");
    EXPECT_EQ(CheckOnlineModel().getTitleArray().at(3), "证件号码");
}

TEST(CheckInRecords, TheScreensOwnMasking) {
    // Five characters stay as they are; from six, two are kept at each end and the middle is
    // starred. The Chinese sample has six characters but 18 bytes in UTF-8, so the masking has to
    // count characters or it would cut one in half.
    for (const auto& [in, out] : {std::pair{"12345", "12345"}, std::pair{"123456", "12**56"}, std::pair{"林海大道一号", "林海**一号"}})
        EXPECT_EQ(CheckInOnlineVC::encryptCardNoWithCardNo(in), out) << in;
}

TEST(CheckInRecords, ReplyReaders) {
    const std::string network = "网络连接异常,请稍后再试!";
    EXPECT_EQ(CheckInService::readKeyPair(json::array({"abcdefghij", "klmnopqrst"})).value().at(1), "klmnopqrst");
    // A pair must be an array of two texts. One text, two numbers, an object and a bare text all
    // end in the same network message.
    for (const json& bad : {json::array({"abcdefghij"}), json::array({1, 2}), json::object({{"a", 1}}), json("x")})
        EXPECT_EQ(CheckInService::readKeyPair(bad).error(), network) << bad;

    auto tickets = CheckInService::readTickets({{"ifSuccess", "Y"}});
    ASSERT_TRUE(tickets);
    EXPECT_TRUE(tickets->empty()) << "no list is an empty list, not an error";
    // A list that is not an array is treated like an absent one.
    EXPECT_TRUE(CheckInService::readTickets({{"ifSuccess", "Y"}, {"list", "x"}})->empty());
    // Only "Y" is shown to mean success; "true" is handled as a refusal and hands on the reply's
    // description. A refusal without one is marked by the code kNoDescription, so the caller can
    // tell the two apart.
    EXPECT_EQ(CheckInService::readTickets({{"ifSuccess", "true"}, {"description", "d"}}).error(), "d");
    EXPECT_EQ(CheckInService::readTickets({{"ifSuccess", "N"}}).code(), CheckInService::kNoDescription);
}

TEST(CheckInRecords, EveryFormFieldIsEncipheredEvenEmpty) {
    const std::string key = "abcdefghij";
    CheckPersonData data;
    data.airPortNumber = "LY1234";
    const auto fields = NoLoginCheckInModel::noLoginCheckInWithDic(data, key);
    hostsim::HostCipher cipher(httptest::testKeys());
    ASSERT_EQ(fields.size(), 4u);
    // Only the flight number was filled in. The other three fields must still hold cipher text
    // that deciphers to an empty text under the same key, so a field may not be skipped for being
    // empty.
    for (const auto& [name, value] : fields) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(value.empty());
        EXPECT_EQ(cipher.decryptMessage(value, key), name == "flightNo" ? "LY1234" : "");
    }
    EXPECT_EQ(data.getKeyType(), (std::vector<int>{0, 1, 0, 13}));
}

} // namespace
