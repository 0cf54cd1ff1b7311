// The loyalty screens through the UI driver: the application with its SMS countdown, the
// earlier application form, and the centre's pages.
#include <gtest/gtest.h>

#include "classes/account/plumera/PlumeraAskForViewController.h"
#include "classes/account/plumera/PlumeraCenterViewController.h"
#include "classes/account/plumera/PuluoApplicationDataCenter.h"
#include "classes/account/plumera/PuluoApplicationViewController.h"
#include "classes/common/CacheUtil.h"
#include "classes/common/Url.h"
#include "hostsim/Request.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PageModel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebView.h"
#include "tests/classes/account/centre/AccountScreensFixture.h"

namespace {
using hostsim::AccountCentreHost;
using hostsim::Reply;
using nlohmann::json;

// Covers the current application form, the web pages of the centre and the earlier form. The
// helpers work on `form`, so openApplication() has to come before them; tests of the other screens
// keep their own pointers.
class PlumeraScreenTest : public centretest::AccountScreensFixture {
protected:
    // The types go into the cache after the base set-up and before a form opens. Their ids are
    // numbers here, while the form reports the chosen type as text, "1" or "2".
    void SetUp() override {
        AccountScreensFixture::SetUp();
        // Booking's domestic document types, as a booking left them on the device.
        CacheUtil::saveData(CacheObject(foundation::Value::fromJson(json::array(
                                {{{"cardTypeId", 1}, {"cardTypeName", "身份证"}, {"catdTypeCode", "NI"}},
                                 {{"cardTypeId", 2}, {"cardTypeName", "护照"}, {"catdTypeCode", "PP"}}}))),
                            "DomesticCardType", CacheUtil::kArray, true);
    }
    // Replaces `form` on each call, so a test that opens a second one pops the first beforehand.
    std::shared_ptr<PlumeraAskForViewController> openApplication() {
        form = open(std::make_shared<PlumeraAskForViewController>("PlumeraAskForViewController"));
        return form;
    }
    // Fields are found by tag inside the table. A tag that is missing, or that belongs to another
    // kind of view, gives nullptr.
    std::shared_ptr<ui::TextField> field(int tag) {
        return std::dynamic_pointer_cast<ui::TextField>(form->dataTableView()->viewWithTag(tag));
    }
    // Clears before typing, so the text replaces what the form filled in by itself, such as the
    // phone number.
    void setField(int tag, const std::string& text) {
        ASSERT_TRUE(d().clearText(field(tag))) << d().lastError();
        if (!text.empty()) {
            ASSERT_TRUE(d().type(field(tag), text)) << d().lastError();
        }
        d().settle();
    }
    // Asks for the code and answers the alert that follows.
    std::string askCode() {
        // EXPECT is used because ASSERT can't be placed in a function that returns a value.
        EXPECT_TRUE(d().tap(form->smsButton())) << d().lastError();
        d().settle();
        const std::string alert = takeAlert();
        idle();
        return alert;
    }
    std::string smsTitle() { return form->smsButton()->currentTitle(); }

    std::shared_ptr<PlumeraAskForViewController> form;
};

// The phone field starts from the login name and the document type from the first cached entry,
// 身份证. Both the visible fields and the data behind them are checked, since the data is what gets
// sent.
TEST_F(PlumeraScreenTest, TheFormStartsFromTheTraveller) {
    openApplication();
    EXPECT_EQ(form->title(), "申请成为璞罗会员");
    EXPECT_EQ(field(PlumeraAskForViewController::kPhoneTag)->text(), "13800138000");
    EXPECT_EQ(form->plumeraAskFor().phoneNo, "13800138000");
    EXPECT_EQ(field(PlumeraAskForViewController::kCardTypeTag)->text(), "身份证");
    EXPECT_EQ(form->plumeraAskFor().cardType, "1");
    app->nav->pop(false);
    d().settle();

    // The first form is already gone. The new login name is read when the second one opens.
    User::sharedInstance()->setLoginId("zhang@lanyu-air.example");
    openApplication();
    EXPECT_EQ(field(PlumeraAskForViewController::kPhoneTag)->text(), "") << "an e-mail login name is no phone";
}

// Runs the whole countdown once per language. After 1 second the title shows 59, after 1 + 59 = 60
// seconds the count is at 0 with the button still disabled, and second 61 enables it again.
TEST_F(PlumeraScreenTest, TheCodeButtonCountsDownAndComesBack) {
    for (const char* language : {"zh-Hans", "en"}) {
        SCOPED_TRACE(language);
        InternationalUtil::setUserlanguage(language);
        openApplication();
        EXPECT_EQ(askCode(), std::string(language) == "en" ? "The code has been sent to your phone."
                                                           : "验证码已发送至您手机，请及时查看！");
        EXPECT_EQ(centre->lastAccepted(AccountCentreHost::kSmsCodePath)["flag"], "6");
        EXPECT_FALSE(form->smsButton()->isEnabled());
        d().advance(1);
        EXPECT_EQ(smsTitle(), std::string(language) == "en" ? "59 s" : "59 秒");
        d().advance(59);
        EXPECT_FALSE(form->smsButton()->isEnabled()) << "0 at 60 seconds";
        d().advance(1);
        EXPECT_TRUE(form->smsButton()->isEnabled()) << "back at 61 seconds";
        EXPECT_FALSE(form->countdownRunning());
        app->nav->pop(false);
        d().settle();
    }
}

// Begins with an empty phone number, which is stopped on the form without a request. The four
// cases after it do reach the host and fail there.
TEST_F(PlumeraScreenTest, CodeFailuresLeaveTheButtonUsable) {
    openApplication();
    setField(PlumeraAskForViewController::kPhoneTag, "");
    ASSERT_TRUE(d().tap(form->smsButton())) << d().lastError();
    EXPECT_EQ(takeAlert(), "手机号码不能为空");
    EXPECT_TRUE(form->smsButton()->isEnabled());
    EXPECT_TRUE(host.requestsTo(AccountCentreHost::kSmsCodePath).empty());

    // A refusal shows the host's own text. The three cases without a usable reply share one
    // general text.
    struct Case {
        const char* name;
        Reply reply;
        std::string alert;
    } cases[] = {{"refused", Reply::json({{"statusCode", "N"}, {"statusDescription", "发送过于频繁"}}), "发送过于频繁"},
                 {"empty", Reply::empty(), "获取验证码失败，请稍后再试！"},
                 {"not JSON", Reply::nonJson(), "获取验证码失败，请稍后再试！"},
                 {"dropped", Reply::closeWithoutReply(), "获取验证码失败，请稍后再试！"}};
    // Needed before the loop: with the phone field still empty, the cases would stop at the check
    // above.
    setField(PlumeraAskForViewController::kPhoneTag, "13900139000");
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        centre->failNext(AccountCentreHost::kSmsCodePath, c.reply);
        EXPECT_EQ(askCode(), c.alert);
        EXPECT_TRUE(form->smsButton()->isEnabled());
        // The countdown must not start on a failure, otherwise the traveller would have to wait
        // before trying again.
        EXPECT_FALSE(form->countdownRunning());
    }
}

TEST_F(PlumeraScreenTest, AnApplicationIsCheckedSentAndPutUnderReview) {
    // Starts from an empty status, so the "0" found at the end has to come from this application.
    User::sharedInstance()->setFfpStatus("");
    openApplication();
    // The code field runs under the SMS button; it is typed into where it shows.
    EXPECT_EQ(field(PlumeraAskForViewController::kCodeTag)->frame(), ui::Rect(123, 11, 190, 21));
    // The steps share one form and follow the order of its checks: first the code, then a document
    // number, then its form. 11010119880520002 has 17 characters. 110101870230002 has 15, a length
    // that exists, but its date part 870230 would be 30 February.
    struct Step {
        int tag;
        const char* text;
        const char* alert;
    } steps[] = {{PlumeraAskForViewController::kCodeTag, "", "请填写验证码"},
                 {PlumeraAskForViewController::kCodeTag, AccountCentreHost::kSmsCode, "请输入您的证件号码"},
                 {PlumeraAskForViewController::kCardNoTag, "11010119880520002", "请输入正确的身份证号码！"},
                 {PlumeraAskForViewController::kCardNoTag, "110101870230002", "请输入正确的身份证号码！"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.alert);
        setField(s.tag, s.text);
        ASSERT_TRUE(d().tap(form->sendApplyBtn())) << d().lastError();
        EXPECT_EQ(takeAlert(), s.alert);
    }
    EXPECT_TRUE(host.requestsTo(AccountCentreHost::kApplyPath).empty());

    askCode();
    // The code typed in the second step is still in its field, so the number is the last thing
    // left to put right.
    setField(PlumeraAskForViewController::kCardNoTag, "110101198805200024");
    ASSERT_TRUE(d().tap(form->sendApplyBtn())) << d().lastError();
    idle();
    EXPECT_EQ(takeAlert(), hostsim::kAccountCentreAppliedText);
    // The status changes on success. The test of a refused application checks the opposite, with
    // "3" left as it was.
    EXPECT_EQ(User::sharedInstance()->ffpStatus(), "0");
    EXPECT_EQ(app->nav->viewControllers().size(), 1u) << "the alert closes the form";
    EXPECT_FALSE(form->countdownRunning()) << "the countdown stops with the screen";
    const json got = centre->lastAccepted(AccountCentreHost::kApplyPath);
    EXPECT_EQ(got.value("familyName", ""), "张");
    EXPECT_EQ(got.value("personalName", ""), "晓岚");
}

// The form lets this application through, and it is the host that turns it down for the code
// "000000". The status and the form have to stay as they were.
TEST_F(PlumeraScreenTest, ARefusedApplicationKeepsTheFormAndTheStatus) {
    User::sharedInstance()->setFfpStatus("3");
    openApplication();
    setField(PlumeraAskForViewController::kCodeTag, "000000");
    setField(PlumeraAskForViewController::kCardNoTag, "G12345678");
    // The type is chosen on a screen of its own. Code and number are typed before it opens, so
    // they also have to survive the trip there and back.
    ASSERT_TRUE(d().tap(d().findById("plumeraCardType"))) << d().lastError();
    d().settle();
    ASSERT_EQ(top()->className(), "CardTypeSelectViewController") << d().dump();
    ASSERT_TRUE(d().selectRow("护照")) << d().lastError();
    d().settle();
    EXPECT_EQ(form->plumeraAskFor().cardType, "2");
    ASSERT_TRUE(d().tap(form->sendApplyBtn())) << d().lastError();
    idle();
    EXPECT_EQ(takeAlert(), hostsim::kAccountCentreWrongCodeText) << "a passport goes with any number; the host refuses the code";
    EXPECT_EQ(User::sharedInstance()->ffpStatus(), "3");
    EXPECT_EQ(top(), form);
}

// Follows one button through an appearance of the form: made hidden, shown over the number pad,
// hidden again, and dropped when another screen covers the form.
TEST_F(PlumeraScreenTest, TheNumberPadDoneButtonLivesAsLongAsEachAppearance) {
    openApplication();
    // This extra pointer keeps the first button alive after the form lets go of it. That allows
    // the checks on it later, and a new button can't reuse its address, so the comparison at the
    // end is reliable.
    auto done = form->doneBtn();
    ASSERT_TRUE(done) << "made as the screen appears";
    EXPECT_TRUE(done->isHidden());
    // Sits in the bottom left corner. On a screen 568 high its top edge is at 568 - 53 = 515.
    EXPECT_EQ(done->frame(), ui::Rect(0, ui::Screen::bounds().height() - 53, 106, 53));
    EXPECT_EQ(done->currentTitle(), "完成");

    // The phone field's number pad gets it; "完成" ends the editing and keeps what was typed.
    ASSERT_TRUE(d().type(field(PlumeraAskForViewController::kPhoneTag), "9")) << d().lastError();
    d().settle();
    ASSERT_TRUE(done->window()) << "over the keyboard";
    EXPECT_FALSE(done->isHidden());
    ASSERT_TRUE(d().tap(done)) << d().lastError();
    d().settle();
    EXPECT_FALSE(ui::Keyboard::isVisible());
    EXPECT_TRUE(done->isHidden());
    // The prefilled 13800138000 with the typed 9 behind it: ending the editing keeps the text and
    // does not check its length.
    EXPECT_EQ(form->plumeraAskFor().phoneNo, "138001380009");

    ASSERT_TRUE(d().tap(field(PlumeraAskForViewController::kCodeTag))) << d().lastError();
    d().settle();
    EXPECT_TRUE(done->isHidden()) << "the code field has a keyboard of its own";

    // Another screen on top drops it; coming back makes a new one.
    ASSERT_TRUE(d().tap(d().findById("plumeraCardType"))) << d().lastError();
    d().settle();
    ASSERT_EQ(top()->className(), "CardTypeSelectViewController") << d().dump();
    // Gone from the view tree and from the form, and not merely hidden as it was before.
    EXPECT_FALSE(done->superview());
    EXPECT_FALSE(form->doneBtn());
    ASSERT_TRUE(d().back()) << d().lastError();
    d().settle();
    ASSERT_TRUE(form->doneBtn());
    EXPECT_NE(form->doneBtn(), done);
    EXPECT_TRUE(form->doneBtn()->isHidden());
}

// Here the screen is left by going back while the count is still running. The application test
// covers the other way out, through the closing alert.
TEST_F(PlumeraScreenTest, LeavingStopsTheCountdown) {
    openApplication();
    askCode();
    ASSERT_TRUE(form->countdownRunning());
    ASSERT_TRUE(d().back()) << d().lastError();
    d().settle();
    EXPECT_FALSE(form->countdownRunning());
}

// Back first walks through the web view's history and closes the screen once there is no earlier
// page. Three pages are visited, so two steps stay inside and the third one leaves.
TEST_F(PlumeraScreenTest, TheCentreStepsBackInsideItsPagesThenCloses) {
    const std::string menu = Url::appendToMWebRootUrl(AccountCentreHost::kCentrePath);
    const std::string detail = Url::appendToMWebRootUrl(AccountCentreHost::kCentreDetailPath);
    const std::string rule = Url::appendToMWebRootUrl(AccountCentreHost::kCentreRulePath);
    auto model = ui::PageModel::shared();
    // The menu also links to the rules directly. The test goes by way of the details, so that the
    // history holds three pages.
    model->addPage(menu, {"璞罗会员中心", "可用积分", {{"积分明细", detail}, {"会员权益", rule}}, {}, {}});
    model->addPage(detail, {"积分明细", "", {{"查看会员权益", rule}}, {}, {}});
    model->addPage(rule, {"会员权益", "", {}, {}, {}});
    auto centrePage = std::make_shared<PlumeraCenterViewController>("PlumeraCenterViewController");
    // The address is set before the screen opens, as the first page is checked right after that.
    centrePage->setUrlString(menu);
    open(centrePage);
    EXPECT_EQ(centrePage->title(), "璞罗会员中心");
    EXPECT_EQ(centrePage->orderWebView()->currentURL(), menu);
    ASSERT_TRUE(d().tapLink("积分明细")) << d().lastError();
    d().settle();
    ASSERT_TRUE(d().tapLink("查看会员权益")) << d().lastError();
    d().settle();
    EXPECT_EQ(centrePage->orderWebView()->currentURL(), rule);
    // The screen itself has to stay on top while the address goes from the rules to the details
    // and then to the menu.
    for (const std::string& expected : {detail, menu}) {
        ASSERT_TRUE(d().back()) << d().lastError();
        d().settle();
        EXPECT_EQ(top(), centrePage);
        EXPECT_EQ(centrePage->orderWebView()->currentURL(), expected);
    }
    ASSERT_TRUE(d().back()) << d().lastError();
    d().settle();
    EXPECT_EQ(app->nav->viewControllers().size(), 1u);
}

// The earlier form can ask for an SMS code, but submitting leads nowhere. Both parts are checked:
// the data centre's call, and the button on the screen.
TEST_F(PlumeraScreenTest, TheEarlierFormAsksForTheResetCodeAndSubmitsNothing) {
    int handlers = 0;
    // Success and failure raise the same counter, so a 0 shows that neither handler ran.
    PuluoApplicationDataCenter::loginData_Engine({}, [&](const json&) { ++handlers; }, [&](const std::string&) { ++handlers; });
    d().runUntilIdle();
    EXPECT_EQ(handlers, 0) << "the earlier request layer reaches nothing";

    auto older = open(std::make_shared<PuluoApplicationViewController>("PuluoApplicationViewController"));
    EXPECT_EQ(older->title(), "申请成为璞罗会员");
    // Counts requests to all paths, so a submission to an unexpected address would be noticed as
    // well.
    const std::size_t before = host.requests().size();
    ASSERT_TRUE(d().tap("提交申请")) << d().lastError();
    d().settle();
    EXPECT_EQ(host.requests().size(), before) << "the submit button does nothing";
    EXPECT_EQ(ui::Application::shared().visibleAlert(), nullptr);

    ASSERT_TRUE(d().tap(older->btnSendVerificationSMS())) << d().lastError();
    EXPECT_EQ(takeAlert(), "请输入手机号码!");
    EXPECT_TRUE(older->btnSendVerificationSMS()->isEnabled());

    ASSERT_TRUE(d().type(older->txtPhone(), "13900139000")) << d().lastError();
    ASSERT_TRUE(d().tap(older->btnSendVerificationSMS())) << d().lastError();
    idle();
    EXPECT_EQ(takeAlert(), "验证码已发送,请注意查收,如果没有收到,您可以在60秒后重新获取");
    // The flag is empty here, where the newer form sends "6".
    EXPECT_TRUE(centre->lastAccepted(AccountCentreHost::kSmsCodePath).value("flag", "").empty()) << "the reset code";
    d().advance(1);
    EXPECT_EQ(older->btnSendVerificationSMS()->titleForState(ui::StateDisabled), "59 秒");
    // The same timing as on the newer form: 1 + 59 = 60 seconds show 0 with the button still
    // disabled, and the next tick enables it.
    d().advance(59);
    EXPECT_EQ(older->btnSendVerificationSMS()->titleForState(ui::StateDisabled), "0 秒");
    EXPECT_FALSE(older->btnSendVerificationSMS()->isEnabled());
    d().advance(1);
    EXPECT_TRUE(older->btnSendVerificationSMS()->isEnabled()) << "on the tick after 0";
}

// This form takes its types from the cache entry "guoNeiCardType", not from the one SetUp fills.
// The entry has to be saved before the form opens.
TEST_F(PlumeraScreenTest, TheEarlierFormOffersTheDomesticTypesAtHand) {
    CacheUtil::saveData(CacheObject(foundation::Value::fromJson(json::array(
                            {{{"cardTypeId", "1"}, {"cardTypeName", "身份证"}}, {{"cardTypeId", "2"}, {"cardTypeName", "护照"}}}))),
                        "guoNeiCardType", CacheUtil::kArray, true);
    auto older = open(std::make_shared<PuluoApplicationViewController>("PuluoApplicationViewController"));
    // Fetched while the form is on top. Once the list of types opens, a search for the first table
    // could find another one.
    auto table = d().first<ui::TableView>();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    EXPECT_FALSE(older->txtCardType()->isEnabled()) << "chosen, not typed";
    ASSERT_TRUE(d().selectRow(table, 0, 2)) << d().lastError();
    d().settle();
    ASSERT_EQ(top()->title(), "选择证件类型") << d().dump();
    ASSERT_TRUE(d().selectRow("护照")) << d().lastError();
    d().settle();
    // Choosing a type closes the list by itself, so the form is on top again without a step back.
    EXPECT_EQ(top(), older);
    EXPECT_EQ(older->txtCardType()->text(), "护照");
}

// Runs the same tap on two screen heights, 480 and 568. The height is set before the form opens,
// and the starting position is read before the keyboard appears.
TEST_F(PlumeraScreenTest, OnAShortScreenTheDocumentNumberLiftsTheForm) {
    for (double height : {480.0, 568.0}) {
        SCOPED_TRACE(height);
        ui::Screen::setHeight(height);
        openApplication();
        const double before = form->view()->frame().y();
        ASSERT_TRUE(d().tap(field(PlumeraAskForViewController::kCardNoTag))) << d().lastError();
        d().settle();
        // Works in both directions: the form has to move up at 480 and has to stay where it is at
        // 568.
        EXPECT_EQ(form->view()->frame().y() < before, height <= 480);
        app->nav->popToRoot(false);
        d().settle();
    }
    // The height belongs to the whole test process and not to this fixture's form, so it is put
    // back to 568 for the tests that follow.
    ui::Screen::setHeight(568);
}

} // namespace
