/*
 * Drives the form for sending a parcel the way a person would, by typing, tapping and scrolling,
 * and checks the screens it leads to against what the fake host received. A test opens the form,
 * fills it with valid input, changes one thing and submits; the alert or the next screen tells how
 * far the submission got. The description editor, the document list and the result screen are
 * covered through the form or on their own. The form, host and manual clock come from the fixture
 * and start afresh for each test, while the last test builds a home screen host of its own.
 */
#include <gtest/gtest.h>

#include "classes/express/CredentialListViewController.h"
#include "classes/express/DeliveryObjectDescriptionViewController.h"
#include "classes/express/DeliveryResultViewController.h"
#include "classes/shell/home/HomeViewController.h"
#include "hostsim/Request.h"
#include "platform/foundation/StartInstant.h"
#include "platform/ui/ImageView.h"
#include "tests/classes/express/ExpressScreensFixture.h"
#include "tests/classes/shell/home/HomeHost.h"
#include "tests/support/SharedState.h"

namespace {
using nlohmann::json;
using hostsim::ExpressHost;
using F = ExpressDeliveryViewController;

const char* const kTerms = "请选择同意《疾风快递服务条款》";

// Limits in the form count characters, so the piece may be a multi-byte one: 100 times "花" is 300
// bytes in UTF-8 and still passes a limit of 100. A count of zero or less gives an empty string.
std::string repeated(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

// A point of the rich label whose link is `url`.
std::optional<ui::Point> linkPoint(const RichTextLabel& label, const std::string& url) {
    // Probes a grid in the label's own coordinates, every 4 points down and every 2 across, and
    // returns the first hit, topmost row first. A link smaller than a grid step could be missed.
    for (double y = 2; y < label.bounds().height(); y += 4)
        for (double x = 1; x < label.bounds().width(); x += 2)
            if (label.linkAt({x, y}) == url) return ui::Point{x, y};
    return std::nullopt;
}

class ExpressFormTest : public expresstest::ExpressScreensFixture {};

TEST_F(ExpressFormTest, OpensWithTheDefaultsOfTheExpressDepartureCity) {
    openForm();
    EXPECT_EQ(form->title(), "我要寄件");
    EXPECT_EQ(form->fromCity()->threeCode, "SHA");
    EXPECT_EQ(form->fieldWithTag(F::kFromCity)->text(), form->fromCity()->name);
    EXPECT_EQ(form->fieldWithTag(F::kToCity)->text(), form->toCity()->name);
    EXPECT_EQ(form->fieldWithTag(F::kCredentialType)->text(), "身份证");
    EXPECT_EQ(form->fieldWithTag(F::kFlightDate)->text().size(), 10u);
    // The tap itself has to succeed and the screen has to settle; otherwise the form would still
    // be on top merely because nothing had happened yet.
    ASSERT_TRUE(d().tap(form->fieldWithTag(F::kFromCity))) << d().lastError();
    d().settle();
    EXPECT_EQ(top(), form) << "the departure city is fixed";
    EXPECT_FALSE(form->fieldWithTag(F::kFromCity)->isFirstResponder());
}

// Each check of the form on a valid baseline with the terms unticked: a passing change ends at
// the terms message.
TEST_F(ExpressFormTest, TheChecksTellTheFirstFaultInTheirOrder) {
    openForm();
    fillValid();
    // An empty `credential` leaves the document type as it is; otherwise that type is chosen after
    // the text is typed and the identity card is put back afterwards.
    struct Case {
        int tag;
        std::string text, credential, expected;
    };
    // Values sit on both sides of a limit: 100 characters of goods name pass and 101 do not, and
    // 11 digits of weight exceed 10. The 17-character number is refused for an identity card but
    // passes for a passport, and the same digits with an X make the 18 that an identity card
    // needs.
    const std::vector<Case> cases = {
        {F::kReceiverName, "", "", "请输入收件人姓名"},
        {F::kObjectName, "鲜 花", "", "物品名称仅可包含中文、英文、数字"},
        {F::kObjectName, repeated("花", 101), "", "物品名称超出100个字符，请删减"},
        {F::kObjectName, repeated("花", 100), "", kTerms},
        {F::kObjectWeight, "0", "", kTerms},
        {F::kObjectWeight, "1.5", "", "预计重量仅可包含数字"},
        {F::kObjectWeight, "12345678901", "", "预计重量超出10个字符，请删减"},
        {F::kCredentialNumber, "11010119880520002", "", "身份证号码的长度不对，请检查并修正"},
        {F::kCredentialNumber, "11010119880520002", "护照", kTerms},
        {F::kCredentialNumber, "11010119880520002X", "", kTerms},
        {F::kReceiverName, repeated("a", 21), "", "收件人姓名超出20个字符，请删减"},
        {F::kSenderPhone, "138-0013", "", "寄件人联系电话仅可包含数字"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected + " <- " + c.text);
        // The earlier text is put back at the end of the round, so each case differs from the
        // valid baseline in its own field and no fault carries over to the next.
        const std::string before = form->fieldWithTag(c.tag)->text();
        setField(c.tag, c.text);
        if (!c.credential.empty()) chooseCredential(c.credential);
        tapSubmit();
        EXPECT_EQ(takeAlert(), c.expected);
        if (!c.credential.empty()) chooseCredential("身份证");
        setField(c.tag, before);
    }
    // The editor trims the three blanks to nothing, so the form sees a missing description and not
    // one made of blanks.
    writeDescription("   ");
    EXPECT_EQ(form->fieldWithTag(F::kObjectDescription)->text(), "");
    tapSubmit();
    EXPECT_EQ(takeAlert(), "请输入物品简介");
    writeDescription(repeated("花", 1001));
    tapSubmit();
    EXPECT_EQ(takeAlert(), "物品简介超出1000个字符，请删减") << "the editor hands a long text back; the form refuses it";
    // The terms stay unticked through the whole test, so even the cases that pass their check must
    // stop before a request is made.
    EXPECT_TRUE(host.requestsTo(ExpressHost::kOrderPath).empty());
}

TEST_F(ExpressFormTest, ASubmissionCarriesTheTypedTextsAndOpensTheResultThenTheList) {
    // Half past midnight in Beijing: the day the airline stamps differs from the UTC day.
    clock.setWallNow(*foundation::parseInstant("2031-06-15T00:30+08:00"));
    openForm();
    fillValid("  鲜花 ");
    tickTerms();
    tapSubmit();
    // The result screen is pushed once the host has answered, so the test waits for it by class
    // name before casting.
    ASSERT_TRUE(d().waitUntil([&] { return top()->className() == "DeliveryResultViewController"; })) << d().dump();
    d().settle();
    auto result = std::dynamic_pointer_cast<DeliveryResultViewController>(top());
    const json sent = express->lastOpened(ExpressHost::kOrderPath);
    EXPECT_EQ(sent.value("goodsName", ""), "  鲜花 ") << "checked trimmed, sent as typed";
    EXPECT_EQ(sent.value("recipientCodeType", ""), "1");
    EXPECT_EQ(sent.value("originCode", ""), "SHA");
    EXPECT_EQ(sent.value("destCode", ""), form->toCity()->threeCode);
    EXPECT_EQ(sent.value("flightsDate", ""), form->fieldWithTag(F::kFlightDate)->text());
    EXPECT_EQ(sent.value("goodsIntroduction", ""), "新鲜花束");
    // Read after the submission, when the front of the host's list is the application just made;
    // the number on the result screen and in the list must both match it.
    const std::string no = express->applications(expresstest::kUser).front().value("expressNo", "");
    EXPECT_EQ(result->numberLabel()->text(), "运单号  " + no);
    EXPECT_EQ(result->title(), "提交成功");
    EXPECT_TRUE(form->navigationItem().rightBarButtonItem()) << "the right button is back";

    auto at = linkPoint(*result->descriptionView(), DeliveryResultViewController::kMyExpressesLink);
    ASSERT_TRUE(at);
    ASSERT_TRUE(d().tapAt(result->descriptionView(), *at)) << d().lastError();
    d().settle();
    auto list = std::dynamic_pointer_cast<MyExpressesViewController>(top());
    ASSERT_TRUE(list) << d().dump();
    ASSERT_TRUE(d().waitUntil([&] { return list->expressListArray().size() == 5; }));
    EXPECT_EQ(list->expressListArray().front()->expressNo, no) << "the new application is listed first";
    // Stamped on the airline's clock (Beijing time), as its orders are.
    EXPECT_EQ(no.substr(0, 9), "E20310615");
    // The clock stands at 00:30 at +08:00, which is 16:30 on 14 June in UTC, so a time formatted
    // in UTC would show the wrong day here.
    EXPECT_TRUE(d().find("2031-06-15 00:30")) << d().dump();
    ASSERT_TRUE(d().back()) << d().lastError();
    d().settle();
    EXPECT_EQ(top(), form) << "back from the list returns to the form, past the result";
}

TEST_F(ExpressFormTest, AFailedSubmissionKeepsTheInputAndASecondTapSendsNothing) {
    openForm();
    fillValid();
    tickTerms();
    // The prepared refusal serves one request; the second submission further down is answered by
    // the host's normal handling and succeeds.
    express->answerNext(ExpressHost::kOrderPath, {{"ifSuccess", "N"}, {"description", "该航班暂不承运"}});
    tapSubmit();
    EXPECT_EQ(takeAlert(), "该航班暂不承运");
    EXPECT_EQ(top(), form);
    EXPECT_EQ(form->fieldWithTag(F::kReceiverName)->text(), "李云飞");
    EXPECT_TRUE(form->navigationItem().rightBarButtonItem());

    // The pair is held now; the answer is held back so the application is in flight.
    DeliveryDataCenter::sharedInstance()->setPasswordArray(std::nullopt);
    auto p = protocol;
    // With no pair held, the next submission must fetch one first. This route replaces the
    // fixture's and still issues a real pair, but delays it by 0.3 seconds, which leaves the form
    // in its submitting state for the checks below.
    host.route("POST", expresstest::kKeyPath, [p](const hostsim::Request& r) {
        auto pair = p->issuePair(hostsim::HostProtocol::deviceSNOf(r));
        auto reply = hostsim::Reply::json(json::array({pair.first, pair.second}));
        reply.delaySeconds = 0.3;
        return reply;
    });
    tapSubmit();
    EXPECT_TRUE(form->isSubmitting());
    EXPECT_FALSE(form->navigationItem().rightBarButtonItem());
    // Calls the handler directly, so it is the form's own submitting state that has to turn the
    // second tap away.
    form->subjectButtonClick(); // a second tap arriving while the first travels
    ASSERT_TRUE(d().waitUntil([&] { return top()->className() == "DeliveryResultViewController"; }, 10)) << d().dump();
    // Waits for quiet before counting, so that a wrongly sent second application would have
    // reached the host by now.
    idle();
    EXPECT_EQ(host.requestsTo(ExpressHost::kOrderPath).size(), 2u) << "the refused one and one more";
    // The twelve sample applications plus the one accepted; the refused one left nothing behind.
    EXPECT_EQ(express->applications(expresstest::kUser).size(), 13u);
}

TEST_F(ExpressFormTest, TheDocumentListMarksTheCurrentTypeAndHandsBackTheChosenEntry) {
    openForm();
    chooseCredential("护照");
    EXPECT_EQ(top(), form);
    EXPECT_EQ(form->fieldWithTag(F::kCredentialType)->text(), "护照");
    EXPECT_EQ(form->credentialDict(), (std::map<std::string, std::string>{{"CredentialName", "护照"}, {"CredentialValue", "2"}}));
    ASSERT_TRUE(d().tap(form->fieldWithTag(F::kCredentialType)));
    d().settle();
    auto list = std::dynamic_pointer_cast<CredentialListViewController>(top());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "证件类型");
    // The check mark is the view tagged 51 in the cell. A cell without that view counts as
    // unmarked, as does one where it is hidden.
    auto marked = [&](int row) {
        auto check = list->activeTableView()->cellForRow({0, row})->viewWithTag(51);
        return check && !check->isHidden();
    };
    EXPECT_FALSE(marked(0));
    EXPECT_TRUE(marked(1));
    // Row 1 is the passport chosen above, so its mark is the one whose image is checked.
    auto check = std::dynamic_pointer_cast<ui::ImageView>(list->activeTableView()->cellForRow({0, 1})->viewWithTag(51));
    ASSERT_TRUE(check && check->image());
    EXPECT_EQ(check->image()->name(), "Selectedend");
    ASSERT_TRUE(d().selectRow("身份证"));
    d().settle();
    EXPECT_EQ(form->credentialDict().at("CredentialValue"), "1");
    EXPECT_EQ(form->fieldWithTag(F::kCredentialType)->text(), "身份证");
}

TEST_F(ExpressFormTest, TheEditorTrimsBlanksAndTabsAndReturnEndsEditing) {
    openForm();
    auto field = form->fieldWithTag(F::kObjectDescription);
    ASSERT_TRUE(d().tap(field));
    d().settle();
    auto editor = std::dynamic_pointer_cast<DeliveryObjectDescriptionViewController>(top());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->title(), "承运物品简介");
    ASSERT_TRUE(d().type(d().findById("objectDescription"), "\t 鲜花 礼盒 \t")) << d().lastError();
    ASSERT_TRUE(d().pressReturn()) << d().lastError();
    EXPECT_FALSE(editor->desciptionTextView()->isFirstResponder());
    // Trimming happens on confirming, not while typing: the editor still holds the outer tabs and
    // blanks, and the field later receives the text without them but with its inner blank.
    EXPECT_EQ(editor->desciptionTextView()->text(), "\t 鲜花 礼盒 \t") << "no line break was added";
    ASSERT_TRUE(d().tap("确 定"));
    d().settle();
    EXPECT_EQ(top(), form);
    EXPECT_EQ(field->text(), "鲜花 礼盒");
    // Back hands nothing over.
    ASSERT_TRUE(d().tap(field));
    d().settle();
    // The text is emptied before going back, so the field would lose its description if leaving
    // the editor handed anything over.
    ASSERT_TRUE(d().clearText(d().findById("objectDescription")));
    ASSERT_TRUE(d().back());
    d().settle();
    EXPECT_EQ(field->text(), "鲜花 礼盒");
}

TEST_F(ExpressFormTest, AResultWithoutANumberShowsTheCaptionAndTwoBlanks) {
    // Pushed directly, without a form or a submission, so no waybill number has been set.
    auto result = std::make_shared<DeliveryResultViewController>();
    app->nav->push(result, false);
    d().settle();
    EXPECT_EQ(result->numberLabel()->text(), "运单号  ");
    EXPECT_EQ(result->remindLabel()->text(), "恭喜您，申请提交成功！");
    // The links are written as markup in the text; none of it may show once the label has parsed
    // it.
    EXPECT_EQ(result->descriptionView()->visibleText().find("<a"), std::string::npos);
    auto at = linkPoint(*result->descriptionView(), DeliveryResultViewController::kHotlineLink);
    ASSERT_TRUE(at);
    ASSERT_TRUE(d().tapAt(result->descriptionView(), *at));
    d().settle();
    auto sheet = ui::Application::shared().visibleAlert();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "24小时服务热线");
}

TEST(ExpressEntry, TheHomeScreensActionSevenOpensTheFormForASignedInTraveller) {
    hometest::Options options;
    options.beforeLoad = [](hostsim::FakeHost& host) { hostsim::installRouteNetwork(host); };
    hometest::HomeHost h(options);
    // The picker is shared by the whole process, so one left by an earlier test could still hold
    // that test's routes. It is dropped again at the end for the same reason.
    lanyu::testing::dropShared<AirlinesPicker>();
    User::sharedInstance()->setUserId(expresstest::kUser);
    User::sharedInstance()->setIsLoggedIn(true);
    h.home().doActionFromUserCenterByNo(7);
    h.driver.settle();
    auto form = std::dynamic_pointer_cast<ExpressDeliveryViewController>(h.top());
    ASSERT_TRUE(form) << h.driver.dump();
    // The destination is filled in after the form has opened, so it is waited for rather than read
    // at once.
    ASSERT_TRUE(h.driver.waitUntil([&] { return form->toCity().has_value(); })) << h.driver.dump();
    EXPECT_EQ(form->fromCity()->threeCode, "SHA");
    lanyu::testing::dropShared<AirlinesPicker>();
}

} // namespace
