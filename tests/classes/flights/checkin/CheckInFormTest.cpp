// The check-in form without login: its checks, the date sheet, every way the exchange fails,
// and a success opening the boarding pass and keeping it once in the history.
#include <gtest/gtest.h>

#include "classes/common/DeviceCalendar.h"
#include "classes/flights/checkin/CheckInRequest.h"
#include "classes/flights/checkin/CheckinHistory.h"
#include "classes/web/CommonWebViewController.h"
#include "hostsim/Reply.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/StartInstant.h"
#include "tests/classes/flights/checkin/CheckInFixture.h"

namespace {
using hostsim::CheckInHost;
using hostsim::Reply;
using nlohmann::json;

// Drives the check-in form as a signed-out traveller would, by tapping, typing and picking dates,
// and judges it by its alerts, the top screen, the stored history and what the fake host received.
// The class adds nothing to the fixture and only names the suite; no test here calls signIn. Every
// test calls open() before touching the form, because the screen pointer is empty until then and
// each open() replaces it with a new screen. Replies scripted for the host must be queued before
// the tap that uses them.
class CheckInFormTest : public checkintest::CheckInFixture {};

TEST_F(CheckInFormTest, SignedOutStartsOnTheFormAndAnEmptyFieldStopsBeforeAnyRequest) {
    open();
    EXPECT_EQ(screen->index(), 1);
    EXPECT_EQ(screen->title(), "在线值机");
    ASSERT_TRUE(d().find("按证件号办理")) << d().dump();
    struct Case {
        const char* flight;
        bool date;
        const char* name;
        const char* card;
        const char* message;
    } cases[] = {
        {"", true, "林海", "G12345678", "请填写 航班号"},
        {"LY1234", false, "林海", "G12345678", "请填写 出发日期"},
        {"LY1234", true, "", "G12345678", "请填写 乘机人"},
        {"LY1234", true, "林海", "", "请填写 证件号码"},
    };
    // All rows run on one open screen, so each pass rewrites all four fields. Each row leaves
    // exactly one of them empty, which ties the message to that field.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The date is cleared directly because it has no typed input. Without this the second row
        // would keep the day picked by the first, the form would be complete, and a request would
        // go out instead of the alert.
        screen->formField(1)->setText("");
        typeRow(0, c.flight);
        if (c.date) pickToday();
        typeRow(2, c.name);
        typeRow(3, c.card);
        ASSERT_TRUE(d().tap("下一步")) << d().lastError();
        d().settle();
        // The title has to be read before takeAlert(), which closes the alert.
        ASSERT_TRUE(alert());
        EXPECT_EQ(alert()->title(), "提示");
        EXPECT_EQ(takeAlert(), c.message);
        // The count covers the whole test so far, so a request sent by an earlier row would show
        // here too.
        EXPECT_EQ(requestsTo(CheckInRequest::kKeyPairPath), 0u);
    }
}

TEST_F(CheckInFormTest, TheDateComesOnlyFromTheSheetAndNeverBeforeToday) {
    open();
    ASSERT_TRUE(d().tap(screen->formField(1))) << d().lastError();
    d().settle();
    EXPECT_FALSE(screen->formField(1)->isFirstResponder()) << "the date is never typed";
    auto picker = screen->datePicker();
    ASSERT_TRUE(d().findByTag(CheckInOnlineVC::kDateSheetTag));
    EXPECT_EQ(d().find("选择日期") != nullptr, true);
    // Read after the sheet has opened, so a minimum set at opening may lie slightly earlier; the
    // one-minute slack below allows for that.
    const auto now = DeviceCalendar::now();
    ASSERT_TRUE(picker->minimumDate());
    EXPECT_GE(*picker->minimumDate(), now - std::chrono::minutes(1));
    EXPECT_EQ(DeviceCalendar::calendarDaysBetween(now, *picker->maximumDate()), 36500);
    // The result is deliberately not asserted, unlike the pick two days ahead further down: three
    // days back is out of range. What counts is that confirming then writes today into the field.
    d().pickDate(picker, DeviceCalendar::addDays(now, -3));
    tapSheetButton(1);
    d().settle();
    EXPECT_EQ(screen->formField(1)->text(), DeviceCalendar::format(now, "yyyy-MM-dd"));

    // A later day is kept between openings; cancel changes nothing.
    ASSERT_TRUE(d().tap(screen->formField(1)));
    d().settle();
    // Uses the picker fetched during the first opening, so the screen has to keep the same picker
    // object from one opening to the next.
    ASSERT_TRUE(d().pickDate(picker, DeviceCalendar::addDays(now, 2))) << d().lastError();
    tapSheetButton(1);
    d().settle();
    const std::string later = DeviceCalendar::format(DeviceCalendar::addDays(now, 2), "yyyy-MM-dd");
    EXPECT_EQ(screen->formField(1)->text(), later);
    ASSERT_TRUE(d().tap(screen->formField(1)));
    d().settle();
    tapSheetButton(0);
    d().settle();
    EXPECT_EQ(screen->formField(1)->text(), later);
}

// Three kinds of outcome are told apart. Transport failures, unusable key pairs and replies that
// are not a dictionary give the network text. Any ifSuccess other than a capital "Y" is a refusal
// and shows the host's description, so "y" refuses. A "Y" whose pass list is missing, empty or
// holds a non-dictionary gives "解析失败".
TEST_F(CheckInFormTest, EveryFailureShowsItsTextLeavesNoIndicatorAndKeepsTheForm) {
    open();
    const std::string network = "网络连接异常,请稍后再试!";
    // An empty optional leaves that step to the host's normal answer, so each row breaks either
    // the key pair or the check-in, never both.
    struct Case {
        const char* name;
        std::optional<Reply> keyPair;
        std::optional<Reply> checkIn;
        std::string text;
    } cases[] = {
        {"empty body", std::nullopt, Reply::empty(), network},
        {"not JSON", std::nullopt, Reply::nonJson(), network},
        {"key pair []", Reply::json(json::array()), std::nullopt, network},
        {"key pair of one text", Reply::json(json::array({"abcdefghij"})), std::nullopt, network},
        {"key pair of numbers", Reply::json(json::array({1, 2})), std::nullopt, network},
        {"a list, not a dictionary", std::nullopt, Reply::json(json::array({1})), network},
        {"\"y\" is a refusal", std::nullopt, Reply::json({{"ifSuccess", "y"}, {"description", "该航班暂不支持在线值机"}}),
         "该航班暂不支持在线值机"},
        {"\"Y\" without a pass", std::nullopt, Reply::json({{"ifSuccess", "Y"}}), "解析失败"},
        {"\"Y\" with no pass", std::nullopt, Reply::json({{"ifSuccess", "Y"}, {"checkInInfoList", json::array()}}), "解析失败"},
        {"a pass that is no dictionary", std::nullopt, Reply::json({{"ifSuccess", "Y"}, {"checkInInfoList", {"x"}}}), "解析失败"},
        {"transport failure", std::nullopt, Reply::closeWithoutReply(), network},
        {"key pair transport failure", Reply::closeWithoutReply(), std::nullopt, network},
    };
    // Filled once, ahead of the loop. Each later tap depends on the form having survived the
    // failure before it.
    typeRow(0, "LY1234");
    pickToday();
    typeRow(2, "林海");
    typeRow(3, "G12345678");
    const std::string date = screen->formField(1)->text();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The scripted pair is used up by one request, and later rows get real pairs again. This
        // relies on the form asking for a new pair at every attempt: a pair cached from the first
        // rows would hide the bad ones.
        if (c.keyPair) keyPairAnswersNext(*c.keyPair);
        if (c.checkIn) checkIn->failNext(CheckInHost::kNoLoginCheckInPath, *c.checkIn);
        ASSERT_TRUE(d().tap("下一步")) << d().lastError();
        ASSERT_TRUE(d().waitUntil([&] { return alert() != nullptr; })) << d().dump();
        EXPECT_EQ(takeAlert(), c.text);
        idle();
        EXPECT_EQ(top(), screen);
        EXPECT_FALSE(screen->isCheckSuccess());
        EXPECT_EQ(screen->formField(0)->text(), "LY1234");
        EXPECT_EQ(screen->formField(1)->text(), date);
        EXPECT_EQ(screen->formField(3)->text(), "G12345678");
    }
    // A refusal without a description still says something went wrong: an alert with no text.
    checkIn->failNext(CheckInHost::kNoLoginCheckInPath, Reply::json({{"ifSuccess", "N"}}));
    ASSERT_TRUE(d().tap("下一步"));
    // Waiting for the alert matters here, because takeAlert() also returns "" when no alert came.
    // Without the wait, a missing alert would pass as one with no text.
    ASSERT_TRUE(d().waitUntil([&] { return alert() != nullptr; }));
    EXPECT_EQ(alert()->title(), "提示");
    EXPECT_EQ(takeAlert(), "");
    // Checked after all thirteen failed attempts, so none of them may have stored an entry.
    EXPECT_TRUE(CheckinHistory::load().empty());
}

TEST_F(CheckInFormTest, ASuccessOpensTheBoardingPassAndKeepsItOnceAcrossVisits) {
    open();
    checkInByDocument();
    ASSERT_TRUE(waitForTop("CommonWebViewController")) << d().dump();
    auto page = std::dynamic_pointer_cast<CommonWebViewController>(top());
    EXPECT_EQ(page->title(), "电子登机牌");
    EXPECT_EQ(page->from(), "checkIn");
    EXPECT_NE(page->urlString().find(CheckInHost::kBoardingPassPath), std::string::npos);
    EXPECT_EQ(page->meg(), "我已通过岚羽航空手机客户端办理值机，这是我的电子登机牌\n" + host.baseUrl() + "bp/880200");
    EXPECT_TRUE(screen->isCheckSuccess());

    // The host deciphered all four fields; no user id travels with them.
    const auto opened = checkIn->lastOpened(CheckInHost::kNoLoginCheckInPath);
    // The whole object is compared, so an additional enciphered field would fail as well. The loop
    // below covers the other route, a user id sent in plain form fields.
    EXPECT_EQ(opened, (json{{"flightNo", "LY1234"}, {"flightDate", hostsim::sampleToday()}, {"familyName", "林海"},
                            {"cardNo", "G12345678"}}));
    const auto sent = host.requestsTo(CheckInHost::kNoLoginCheckInPath).back();
    for (const char* user : {"userId", "loginId", "usersIdFk"}) EXPECT_EQ(sent.form.count(user), 0u) << user;
    EXPECT_NE(sent.field("flightNo"), "LY1234") << "enciphered";
    ASSERT_EQ(CheckinHistory::load().size(), 1u);

    // Again in the same visit: the pass opens again, the history keeps one.
    ASSERT_TRUE(d().back());
    // The boarding pass has to be gone before the next tap, or waitForTop() could be satisfied by
    // the old page. The form is submitted again without retyping.
    d().settle();
    ASSERT_TRUE(d().tap("下一步"));
    ASSERT_TRUE(waitForTop("CommonWebViewController")) << d().dump();
    EXPECT_EQ(CheckinHistory::load().size(), 1u);

    // And on a later visit, from the stored history.
    idle();
    app->nav->popToRoot(false);
    d().settle();
    // A new screen object, so nothing remembered by the first one can prevent the duplicate; the
    // check has to work from the stored history.
    open();
    checkInByDocument();
    ASSERT_TRUE(waitForTop("CommonWebViewController")) << d().dump();
    const auto kept = CheckinHistory::load();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].destTotoCity, "上海 → 北京");
    EXPECT_EQ(kept[0].destCity, "北京");
}

// The sample ticket without account is found whatever zone the phone keeps and at any hour
// (also after the host passed midnight), and a number typed in lower case is the same flight.
// On the form's default day its flight may have left or its check-in closed (45 minutes before
// departure): the host says so, and the next day checks in.
TEST_F(CheckInFormTest, TheSampleTicketIsFoundInAnyZoneAndCaseWhileItsCheckInIsOpen) {
    struct Case {
        const char* name;
        const char* zone;
        const char* hostStarted; // when the host filled its tickets (Beijing time)
        const char* now;
        const char* flight;
        const char* refusal; // on the default day; "" checks in there
    } cases[] = {
        {"typed in lower case", "Asia/Shanghai", "2031-06-15T10:00+08:00", "2031-06-15T10:00+08:00", "ly1234", ""},
        {"the phone a day behind Beijing", "America/Los_Angeles", "2031-07-15T09:00+08:00", "2031-07-15T09:00+08:00", "LY1234",
         "该航班已起飞，无法办理值机"},
        {"the phone a day ahead of Beijing", "Pacific/Kiritimati", "2031-08-15T21:00+08:00", "2031-08-15T21:00+08:00", "LY1234", ""},
        {"the host started before midnight", "Asia/Shanghai", "2031-09-15T23:50+08:00", "2031-09-16T00:10+08:00", "LY1234", ""},
        {"the evening flight's check-in closed", "Asia/Shanghai", "2031-10-15T21:00+08:00", "2031-10-15T21:00+08:00", "LY1234",
         "该航班值机已截止（起飞前45分钟停止办理）"},
    };
    // Each row lies in a later month than the one before, which keeps the days used by different
    // rows apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before open(), because the form takes its default day from the phone's zone. 09:00
        // on 15 July in Beijing is 18:00 on the 14th in Los Angeles, so that row starts on a
        // flight that has left. 21:00 on 15 August is already 03:00 on the 16th in Kiritimati.
        foundation::Locale::setTimeZoneId(c.zone);
        clock.setWallNow(*foundation::parseInstant(c.hostStarted));
        // Fills the tickets again at the row's start time, before the clock moves on. In the
        // midnight row they are filled at 23:50 on 15 September and looked up at 00:10 on the
        // 16th.
        hostsim::fillSampleTickets(*checkIn, "U-later");
        clock.setWallNow(*foundation::parseInstant(c.now));
        open();
        checkInByDocument(c.flight);
        auto day = DeviceCalendar::now();
        if (*c.refusal) {
            EXPECT_EQ(takeAlert(), c.refusal);
            EXPECT_EQ(top(), screen);
            // Only the date changes for the second attempt; the other fields stay as typed. In the
            // Los Angeles row this moves from 14 to 15 July.
            day = DeviceCalendar::addDays(day, 1);
            ASSERT_TRUE(d().tap(screen->formField(1))) << d().lastError();
            d().settle();
            ASSERT_TRUE(d().pickDate(screen->datePicker(), day)) << d().lastError();
            tapSheetButton(1);
            d().settle();
            ASSERT_TRUE(d().tap("下一步")) << d().lastError();
        }
        // The streamed takeAlert() runs only if the wait fails, and then puts the host's refusal
        // into the test output.
        ASSERT_TRUE(waitForTop("CommonWebViewController")) << takeAlert();
        const auto opened = checkIn->lastOpened(CheckInHost::kNoLoginCheckInPath);
        EXPECT_EQ(opened.value("flightNo", ""), "LY1234");
        // The host must receive the phone's calendar day, not Beijing's: 2031-08-16 in the
        // Kiritimati row, while Beijing still has the 15th.
        EXPECT_EQ(opened.value("flightDate", ""), DeviceCalendar::format(day, "yyyy-MM-dd"));
        app->nav->popToRoot(false);
        d().settle();
    }
}

TEST_F(CheckInFormTest, TheNoticePagesCarryTheLanguageCode) {
    for (const auto& [language, code] : {std::pair{"zh-Hans", "zh_CN"}, std::pair{"en", "en_US"}}) {
        SCOPED_TRACE(language);
        // Comes before open() so that the screen is built in this language; the links are then
        // found by their localized text.
        InternationalUtil::setUserlanguage(language);
        open();
        ASSERT_TRUE(d().tap(localized("trip_flights_controller_checkIn_0100016", ""))) << d().lastError() << d().dump();
        ASSERT_TRUE(waitForTop("CommonWebViewController"));
        auto page = std::dynamic_pointer_cast<CommonWebViewController>(top());
        EXPECT_EQ(page->urlString(), host.baseUrl() + "tovane3g/remote/ws/queryCheckInService.ws?action=liaojieChekIn&type=" + code);
        EXPECT_EQ(page->title(), localized("trip_flights_controller_checkIn_0100021", "手机办理乘机手续须知"));
        ASSERT_TRUE(d().back());
        d().settle();
        ASSERT_TRUE(d().tap(localized("trip_flights_controller_checkIn_0100017", "")));
        ASSERT_TRUE(waitForTop("CommonWebViewController"));
        page = std::dynamic_pointer_cast<CommonWebViewController>(top());
        EXPECT_EQ(page->urlString(), host.baseUrl() + "tovane3g/remote/ws/queryCheckInService.ws?action=saveChekIn&type=" + code);
        idle();
        app->nav->popToRoot(false);
        d().settle();
    }
}

TEST_F(CheckInFormTest, EditingTheDocumentNumberLiftsTheFormOnlyOnTheShorterScreen) {
    for (double height : {568.0, 480.0}) {
        SCOPED_TRACE(height);
        // The height is set before the screen is built. At 568 the document field needs no lift;
        // at 480 the view's bounds shift by kLiftForDocument.
        ui::Screen::setHeight(height);
        open();
        ASSERT_TRUE(d().tap(screen->formField(3))) << d().lastError();
        d().settle();
        EXPECT_DOUBLE_EQ(screen->view()->bounds().origin.y, height == 568 ? 0 : CheckInOnlineVC::kLiftForDocument);
        ASSERT_TRUE(d().tap(screen->formField(0)));
        // Return moves from row 0 to row 2, then to row 3, and there ends editing, which must also
        // bring the bounds back to 0.
        ASSERT_TRUE(d().pressReturn());
        EXPECT_TRUE(screen->formField(2)->isFirstResponder()) << "return skips the date";
        ASSERT_TRUE(d().pressReturn());
        EXPECT_TRUE(screen->formField(3)->isFirstResponder());
        ASSERT_TRUE(d().pressReturn());
        d().settle();
        EXPECT_FALSE(screen->formField(3)->isFirstResponder());
        EXPECT_DOUBLE_EQ(screen->view()->bounds().origin.y, 0);
        app->nav->popToRoot(false);
        d().settle();
    }
    // The height is shared by all screens, so it is put back for the tests that follow.
    ui::Screen::reset();
}

} // namespace
