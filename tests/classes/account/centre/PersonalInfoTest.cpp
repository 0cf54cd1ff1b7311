// Personal information: the form through the UI driver, and the older blocking change.
#include <gtest/gtest.h>

#include "classes/account/info/ChangPersonInfoService.h"
#include "classes/account/info/ChangPersonalInformationViewController.h"
#include "classes/common/NamedException.h"
#include "hostsim/Request.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "tests/classes/account/centre/AccountScreensFixture.h"

namespace {
using hostsim::AccountCentreHost;
using hostsim::Reply;
using nlohmann::json;

// The ids are text here, while the traveller's record keeps a number. A choice of 护照 therefore
// reaches the host as "2" and the record as 2.
const json kDomesticTypes = {{{"cardTypeId", "1"}, {"cardTypeName", "身份证"}}, {{"cardTypeId", "2"}, {"cardTypeName", "护照"}}};

// Drives the form by table row: 0 is the name, 1 the sex, 2 the document type, 3 the document
// number and 5 the e-mail. The helpers read the shared `form` pointer without a check, so a test
// has to create and open a form before it calls them.
class PersonalInfoTest : public centretest::AccountScreensFixture {
protected:
    // The base set-up runs first, and the values written after it are the ones the tests compare
    // with. The name 张晓岚 and the phone 13800138000, which later tests expect, are not set here, so
    // they have to be in the record already.
    void SetUp() override {
        AccountScreensFixture::SetUp();
        auto user = User::sharedInstance();
        user->setSexNumber("1");
        user->setBithtday("1988-05-20");
        user->setEmail("zhang@lanyu-air.example");
        user->setCardTypeName("身份证");
        user->setCardTypeId(1);
        user->setCurrentLanguage("zh-Hans");
        user->setCardNo("110101198805200024");
    }
    // Replaces `form` with a fresh one on each call. The type list is handed over before the form
    // opens, because a form without a list asks the host for one.
    std::shared_ptr<ChangPersonalInformationViewController> openForm() {
        form = std::make_shared<ChangPersonalInformationViewController>("ChangPersonalInformationViewController");
        form->setCardTypeGuoNei(kDomesticTypes);
        return open(form);
    }
    // Looks through the direct subviews of the row's cell and returns the first text field. A row
    // without one gives nullptr. The cell itself has to exist, as it is used unchecked, unlike in
    // rowValue().
    std::shared_ptr<ui::TextField> field(int row) {
        auto cell = form->myTableView()->cellForRow({0, row});
        for (const auto& v : cell->contentView()->subviews())
            if (auto f = std::dynamic_pointer_cast<ui::TextField>(v)) return f;
        return nullptr;
    }
    // Replaces the text instead of adding to it, and an empty text just clears the field. A failed
    // ASSERT leaves this helper but not the calling test, which goes on with its next line.
    void setField(int row, const std::string& text) {
        ASSERT_TRUE(d().clearText(field(row))) << d().lastError();
        if (!text.empty()) {
            ASSERT_TRUE(d().type(field(row), text)) << d().lastError();
        }
        d().settle();
    }
    // Settles the screen but does not wait for the host's reply. Tests that expect a request call
    // idle() afterwards, before they read the alert or the sent fields.
    void save() {
        ASSERT_TRUE(d().tap(form->saveBtn())) << d().lastError();
        d().settle();
    }
    // The text the row shows in its value label ("" when it shows none).
    std::string rowValue(int row) {
        // A missing row gives "(no row)", so it can't pass for a row that shows nothing.
        auto cell = form->myTableView()->cellForRow({0, row});
        if (!cell) return "(no row)";
        // The value label is recognised by its x position of 110. If the form's layout moves that
        // label, this finds nothing and returns "".
        for (const auto& v : cell->contentView()->subviews())
            if (auto l = std::dynamic_pointer_cast<ui::Label>(v); l && l->frame().x() == 110 && !l->isHidden()) return l->text();
        return {};
    }
    std::size_t sent() const { return host.requestsTo(AccountCentreHost::kChangeInfoPath).size(); }
    json lastSent() const { return centre->lastAccepted(AccountCentreHost::kChangeInfoPath); }

    std::shared_ptr<ChangPersonalInformationViewController> form;
};

// With the type 身份证 from SetUp, the three numbers have 17, 15 and 18 characters. The first is
// stopped on the form, and the other two are sent and stored.
TEST_F(PersonalInfoTest, TheIdentityCardNumberMustHaveFifteenOrEighteenCharacters) {
    struct Case {
        const char* number;
        bool sent;
    } cases[] = {{"11010119880520002", false}, {"110101880520002", true}, {"110101198805200024", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        openForm();
        setField(3, c.number);
        // Counted after the form is open and filled, so a difference can come from the save alone.
        const std::size_t before = sent();
        save();
        if (!c.sent) {
            EXPECT_EQ(takeAlert(), "请输入正确的身份证号码！");
            // Lets pending work finish first, so an unchanged count means that nothing was sent,
            // not that a request is still on its way.
            idle();
            EXPECT_EQ(sent(), before) << "nothing is sent";
            // A stopped save leaves the form on the stack. It is popped by hand, since the next
            // case expects a single controller once its own form has closed.
            app->nav->pop(false);
            d().settle();
            continue;
        }
        idle();
        EXPECT_EQ(takeAlert(), "修改成功");
        EXPECT_EQ(lastSent()["cardNo"], c.number);
        EXPECT_EQ(User::sharedInstance()->cardNo(), c.number);
        EXPECT_EQ(app->nav->viewControllers().size(), 1u) << "the alert closes the form";
    }
}

// Changes name, sex, document type and number in one form and follows them to the request and to
// the record. Birthday, e-mail and phone are left alone and still have to be sent.
TEST_F(PersonalInfoTest, SavedValuesReachTheHostAndTheTraveller) {
    openForm();
    setField(0, "张晓岚新");
    ASSERT_TRUE(d().selectRow(form->myTableView(), 0, 1)) << d().lastError();
    d().settle();
    // SetUp stores "1" for the sex. Choosing 女 has to turn it into "0", so an ignored choice would
    // show up in the checks below.
    ASSERT_TRUE(d().pickRow("女")) << d().lastError();
    d().settle();
    ASSERT_TRUE(d().selectRow(form->myTableView(), 0, 2)) << d().lastError();
    d().settle();
    // This has to come before the save: E12345 has six characters and would be stopped under the
    // type 身份证.
    ASSERT_TRUE(d().selectRow("护照")) << d().lastError();
    d().settle();
    setField(3, "E12345");
    // Rows drawn again keep what was chosen, not the traveller's record.
    form->myTableView()->reloadData();
    d().settle();
    save();
    idle();
    EXPECT_EQ(takeAlert(), "修改成功");
    const json got = lastSent();
    EXPECT_EQ(got["familyName"], "张晓岚新");
    EXPECT_EQ(got["sex"], "0");
    EXPECT_EQ(got["cardTypeId"], "2");
    EXPECT_EQ(got["cardNo"], "E12345") << "another document type: any length";
    EXPECT_EQ(got["birthday"], "1988-05-20");
    EXPECT_EQ(got["email"], "zhang@lanyu-air.example");
    EXPECT_EQ(got["cellphoneNo"], "13800138000");
    auto user = User::sharedInstance();
    EXPECT_EQ(user->realName(), "张晓岚新");
    EXPECT_EQ(user->sexNumber(), "0");
    EXPECT_EQ(user->cardTypeName(), "护照");
    EXPECT_EQ(user->cardTypeId(), 2);
}

// Checks which type the form chooses by itself when it opens. The same choice has to show in row
// 2, go out as the id and end up as the name in the record.
TEST_F(PersonalInfoTest, TheDocumentTypeRowFollowsTheLanguageAndTheStoredNumber) {
    const json foreign = {{{"cardTypeId", "2"}, {"cardTypeName", "Passport"}}, {{"cardTypeId", "5"}, {"cardTypeName", "Other"}}};
    // Two entries share the id "2", which lets the test tell the last match from the first.
    const json domestic = {{{"cardTypeId", "1"}, {"cardTypeName", "身份证"}},
                           {{"cardTypeId", "2"}, {"cardTypeName", "护照"}},
                           {{"cardTypeId", "2"}, {"cardTypeName", "因私护照"}}};
    // With no list handed over, the form asks the host, which has none.
    passengers->setCardTypes("100", json::array());
    passengers->setCardTypes("011", json::array());
    // `handed` becomes the domestic or the foreign list depending on `language`. For stored number
    // 2 without a name, both 护照 and 因私护照 match and the later one is shown. Number 9 matches none,
    // so the form falls back to the first entry, 身份证. With an empty list nothing is chosen and "0"
    // is sent, although the record holds 1 or 2.
    struct Case {
        const char* name;
        const char* language;
        const char* storedName;
        int storedId;
        json handed;
        std::string shown, sentId;
    } cases[] = {
        {"another language, its types at hand: the first", "en", "身份证", 1, foreign, "Passport", "2"},
        {"another language, no types: nothing", "en", "身份证", 1, json::array(), "", "0"},
        {"no stored name: the last type of the stored number", "zh-Hans", "", 2, domestic, "因私护照", "2"},
        {"no stored name, an unknown number: the first type", "zh-Hans", "", 9, domestic, "身份证", "1"},
        {"no stored name, no types yet: nothing", "zh-Hans", "", 2, json::array(), "", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InternationalUtil::setUserlanguage(c.language);
        // The record is written again for each case, because the save of the case before has
        // replaced the name and type in it.
        auto user = User::sharedInstance();
        user->setCardTypeName(c.storedName);
        user->setCardTypeId(c.storedId);
        user->setCurrentLanguage("zh-Hans"); // a save stores the language it was made in
        // Built here and not through openForm(), which would hand over the domestic list in both
        // languages.
        form = std::make_shared<ChangPersonalInformationViewController>("ChangPersonalInformationViewController");
        if (std::string(c.language) == "zh-Hans") form->setCardTypeGuoNei(c.handed);
        else form->setCardTypeGuoWai(c.handed);
        open(form);
        EXPECT_EQ(rowValue(2), c.shown);
        save();
        idle();
        // The cases run in two languages, so the check is that an alert came, not how it is
        // worded. Taking the alert also closes the form, which the last check relies on.
        EXPECT_FALSE(takeAlert().empty()) << "saved";
        EXPECT_EQ(lastSent()["cardTypeId"], c.sentId);
        EXPECT_EQ(user->cardTypeName(), c.shown);
        ASSERT_EQ(app->nav->viewControllers().size(), 1u) << "the alert closes the form";
    }
}

// Each step starts in the field where the one before it ended, so the order of the steps matters.
// Return goes from row 0 to 3 and from 3 to 5, passing over the rows between them.
TEST_F(PersonalInfoTest, ReturnWalksTheFieldsThenPutsTheKeyboardAway) {
    openForm();
    ASSERT_TRUE(d().tap(field(0))) << d().lastError();
    d().settle();
    ASSERT_TRUE(field(0)->isEditing());
    struct Step {
        int from, to;
    } steps[] = {{0, 3}, {3, 5}, {5, -1}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.from);
        ASSERT_TRUE(d().pressReturn()) << d().lastError();
        d().settle();
        EXPECT_FALSE(field(s.from)->isEditing());
        // -1 stands for no next field. After that step the keyboard has to be gone, which is
        // checked below the loop.
        if (s.to >= 0) {
            EXPECT_TRUE(field(s.to)->isEditing()) << d().dump();
        }
    }
    EXPECT_FALSE(ui::Keyboard::isVisible());
}

// With registration type 3 the login name takes the place of the stored e-mail. SetUp stores a
// different address, so the two can't be confused.
TEST_F(PersonalInfoTest, AnEmailRegistrantSendsTheLoginName) {
    User::sharedInstance()->setRegType(3);
    User::sharedInstance()->setLoginId("traveller@lanyu-air.example");
    openForm();
    EXPECT_EQ(field(5)->text(), "traveller@lanyu-air.example");
    EXPECT_FALSE(field(5)->isEnabled());
    save();
    idle();
    EXPECT_EQ(takeAlert(), "修改成功");
    EXPECT_EQ(lastSent()["email"], "traveller@lanyu-air.example");
}

// One form serves all five cases. The typed name 李四 stays in it, so each save carries a change
// that must not reach the record, where 张晓岚 has to remain.
TEST_F(PersonalInfoTest, ARefusalKeepsTheFormAndTheTraveller) {
    struct Case {
        const char* name;
        Reply reply;
        std::string alert;
    } cases[] = {{"refused", Reply::json({{"statusCode", "N"}, {"statusDescription", "证件号码已被使用"}}), "证件号码已被使用"},
                 // The host answered: no word of the network, only the title over no text.
                 {"refused without a text", Reply::json({{"statusCode", "N"}}), ""},
                 {"empty", Reply::empty(), centretest::kNetworkText},
                 {"empty object", Reply::json(json::object()), centretest::kNetworkText},
                 {"not JSON", Reply::nonJson(), centretest::kNetworkText}};
    openForm();
    setField(0, "李四");
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        centre->failNext(AccountCentreHost::kChangeInfoPath, c.reply);
        save();
        idle();
        const auto shown = takeShownAlert();
        // One case expects an empty text, so this check, not the comparison of texts, proves that
        // an alert appeared.
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->first, "提示");
        EXPECT_EQ(shown->second, c.alert);
        EXPECT_EQ(User::sharedInstance()->realName(), "张晓岚");
        EXPECT_EQ(top(), form);
        EXPECT_FALSE(form->isLoading());
    }
}

// The steps build on one another in the same form. An empty name stops the save first. Two spaces
// get past the name check, so the empty e-mail is reported next. An address without "@" then fails
// on its format.
TEST_F(PersonalInfoTest, ChecksStopAtTheFirstMissingValue) {
    User::sharedInstance()->setEmail("");
    openForm();
    struct Step {
        int row;
        const char* text;
        const char* alert;
    } steps[] = {{0, "", "请输入您的姓名"}, {0, "  ", "请输入您的电子邮箱地址"}, {5, "zhang.example", "邮箱格式不正确"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.alert);
        setField(s.row, s.text);
        save();
        // Read without idle(), because these checks answer on the form before a request is made.
        EXPECT_EQ(takeAlert(), s.alert);
    }
    EXPECT_EQ(sent(), 0u);
}

// The call returns after the exchange is over, so the request and the record can be read at once,
// without idle(). Failures arrive as a NamedException instead of an alert.
TEST_F(PersonalInfoTest, TheOlderBlockingChange) {
    ChangInfoArguments args;
    args.userName = "王五";
    args.sexNumber = "1";
    args.IdType = "身份证";
    args.IdTypeNumber = 1;
    args.IDNumbew = "110101198805200024";
    args.birthday = "null";
    ChangPersonInfoService().changPersonInfo(args);
    const auto sent = host.requestsTo(AccountCentreHost::kChangeInfoPath).back();
    EXPECT_EQ(sent.field("birthday"), "null") << "sent as it stands";
    EXPECT_EQ(sent.field("cardNo"), "110101198805200024");
    EXPECT_EQ(sent.query.count("cardNo"), 0u) << "personal data stays out of the address";
    EXPECT_EQ(User::sharedInstance()->realName(), "王五");

    // A refusal and an unreadable reply share the exception name, and the refusal also carries the
    // host's text as its reason. A dropped connection has no name, just the network text.
    struct Case {
        const char* name;
        Reply reply;
        std::string exception, reason;
    } cases[] = {{"refused", Reply::json({{"statusCode", "N"}, {"statusDescription", "客户不存在"}}), "changInfoException",
                  "客户不存在"},
                 {"not JSON", Reply::nonJson(), "changInfoException", ""},
                 {"dropped", Reply::closeWithoutReply(), "", centretest::kNetworkText}};
    // Differs from the stored 王五, so a failed call that still wrote to the record would be
    // noticed.
    args.userName = "赵六";
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        centre->failNext(AccountCentreHost::kChangeInfoPath, c.reply);
        try {
            ChangPersonInfoService().changPersonInfo(args);
            // Reached when the call returns normally. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "no exception";
        } catch (const NamedException& e) {
            EXPECT_EQ(e.name(), c.exception);
            EXPECT_EQ(e.reason(), c.reason);
        }
        EXPECT_EQ(User::sharedInstance()->realName(), "王五");
    }
}

} // namespace
