// The saved-passenger list and the passenger editor through the UI driver, against the fake
// host's saved passengers.
#include <algorithm>

#include <gtest/gtest.h>

#include "classes/account/User.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/WaitHUD.h"
#include "classes/passengers/NewPassengeriewController.h"
#include "classes/passengers/proof/MaterialCertificatesVC.h"
#include "classes/passengers/PassengerTypeList.h"
#include "classes/passengers/PassengerViewController.h"
#include "hostsim/protocol/PassengerRoutes.h"
#include "hostsim/sample/SamplePassengers.h"
#include "platform/net/kit/OperationQueue.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/ScreenHost.h"
#include "tests/support/SharedState.h"

namespace {
using nlohmann::json;
using hostsim::PassengerHost;
using hostsim::Reply;

// Drives the saved-passenger list and its editor by taps, typing and swipes, and compares what the
// screens show with the requests the fake host received. The fixture signs in as U1001, fills the
// host under that id and opens a fresh app for every test. Tests push the list, let requests and
// the loading indicator finish, act, and read the alert that answers. An alert has to be dismissed
// before the next tap can reach the form. Request counts grow through a test, so reload checks
// compare with a count taken earlier.
class PassengerScreensTest : public httptest::HostTest {
protected:
    // The base class brings up the host first, because the passenger routes are installed on it.
    // The shared type list is dropped so that one test's loaded types do not serve the next. The
    // user id must be the one the tests pass to ph->passengers.
    void SetUp() override {
        HostTest::SetUp();
        ph = hostsim::installPassengers(host, httptest::testKeys(), protocol);
        hostsim::fillSamplePassengerLists(*ph);
        hostsim::fillSamplePassengers(*ph);
        InternationalUtil::setUserlanguage("zh-Hans");
        lanyu::testing::dropShared<PassengerTypeList>();
        auto u = User::sharedInstance();
        u->setUserId("U1001");
        u->setLoginId("13800138000");
        u->setIsLoggedIn(true);
        app = std::make_unique<lanyu::testing::ScreenHost>();
    }

    // Opens the list as the user centre does and waits for the domestic tab.
    void openList() {
        // The refresh flag is set before the push, so the list finds it when it appears. The call
        // returns with the domestic rows loaded.
        list = std::make_shared<PassengerViewController>();
        list->setIsRefresh(true);
        app->nav->push(list, true);
        app->driver.settle();
        waitIdle();
    }
    // Until every request has been answered and the loading indicator is gone.
    void waitIdle() {
        // Both conditions are needed: an empty queue alone could still leave the indicator over
        // the controls. The predicate settles again on each poll, so an answer that has just
        // arrived is worked off before the check. A failed ASSERT here ends this helper and not
        // the calling test.
        d().settle();
        ASSERT_TRUE(d().waitUntil(
            [&] {
                d().settle();
                return net::kit::OperationQueue::shared()->operationCount() == 0 &&
                       !WaitHUD::shared()->backgroudView();
            },
            10))
            << d().dump();
    }
    // Waits for an alert and returns its text without closing it, so callers tap a button next. It
    // uses EXPECT because gtest's ASSERT macros need a void function; with no alert the result is
    // an empty string.
    std::string alertText() {
        EXPECT_TRUE(d().waitUntil([] { return ui::Application::shared().visibleAlert() != nullptr; }, 10));
        auto a = ui::Application::shared().visibleAlert();
        return a ? a->message() : std::string();
    }
    // The cast gives null when another screen is on top, so this doubles as a check that the
    // editor has opened.
    std::shared_ptr<NewPassengeriewController> editor() {
        return std::dynamic_pointer_cast<NewPassengeriewController>(app->nav->topViewController());
    }
    ui::testing::Driver& d() { return app->driver; }
    // Adds each comparison as 0 or 1. A custType of "1" marks the domestic list and "2" the
    // international one.
    std::size_t listRequests(const char* custType) {
        std::size_t n = 0;
        for (const auto& r : host.requestsTo(PassengerHost::kListPath)) n += r.field("custType") == custType;
        return n;
    }
    // Row 3 holds the birth date in both the domestic and the international form. The picker's
    // button is written 確定, while the alerts use 确定, so the two titles are not interchangeable.
    // The date the picker opens with is accepted as it is.
    void pickBirthDate() {
        ASSERT_TRUE(d().selectRow(editor()->listTableView(), 0, 3)) << d().lastError();
        ASSERT_TRUE(d().tap("確定")) << d().lastError();
    }

    // The host's own store: tests read saved records from it and arrange its next answers through
    // it.
    std::shared_ptr<PassengerHost> ph;
    // Declared before list, so the list pointer is released first when the fixture is destroyed.
    std::unique_ptr<lanyu::testing::ScreenHost> app;
    std::shared_ptr<PassengerViewController> list;
};

// The masking is a static function of number, tab and type, so this test needs neither host nor
// app. Every expected text is as long as its number, because masking replaces characters and drops
// none.
TEST(PassengerListMaskTest, NumbersAreMaskedByTabTypeAndLength) {
    struct Case {
        const char* number;
        bool domestic;
        const char* type;
        const char* shown;
    };
    // A domestic identity card keeps its first six characters and hides the next eight: 18
    // characters leave 6 + 8 stars + 4, and 15 leave 6 + 8 stars + 1. Other documents keep two at
    // each end, so nine characters show 2 + 5 stars + 2, while the five of E1234 stay readable. On
    // the international tab type "1" follows the two-at-each-end pattern as well, giving 14 stars
    // for 18 characters.
    const Case cases[] = {
        {"110101199001011234", true, "1", "110101********1234"},
        {"110101900101123", true, "1", "110101********3"},
        {"E12345678", true, "2", "E1*****78"},
        {"E1234", true, "2", "E1234"},
        {"110101199001011234", false, "1", "11**************34"},
        {"", true, "1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(PassengerViewController::maskedNumber(c.number, c.domestic, c.type), c.shown);
    }
    EXPECT_EQ(PassengerViewController::padRight(0), "");
    EXPECT_EQ(PassengerViewController::deleteFailureText({{"description", "不可删除"}}), "不可删除");
    // With both keys present errMsg wins; the line before shows description used when it stands
    // alone.
    EXPECT_EQ(PassengerViewController::deleteFailureText({{"errMsg", "甲"}, {"description", "乙"}}), "甲");
}

// Opening the screen must ask for the domestic list alone; the international one is fetched on the
// first visit to its tab and kept after that.
TEST_F(PassengerScreensTest, TabsShowMaskedDocumentsAndAuditStates) {
    openList();
    EXPECT_TRUE(d().find("110101********0024")) << d().dump();
    EXPECT_TRUE(d().find("身份证"));
    // The elderly passenger shows age and audit state; the child's passport is masked.
    EXPECT_TRUE(d().find("74岁"));
    EXPECT_TRUE(d().find("已通过"));
    EXPECT_TRUE(d().find("E1*****78"));
    EXPECT_EQ(listRequests("1"), 1u);
    EXPECT_EQ(listRequests("2"), 0u);

    ASSERT_TRUE(d().tap("国际")) << d().lastError();
    waitIdle();
    EXPECT_TRUE(d().find("XIAOLAN ZHANG")) << d().dump();
    EXPECT_TRUE(d().find("E9*****32"));
    ASSERT_TRUE(d().tap("国内"));
    ASSERT_TRUE(d().tap("国际"));
    waitIdle();
    // The second visit to the international tab is served from the rows already held, so the count
    // stays at one.
    EXPECT_EQ(listRequests("2"), 1u);
}

// Each row draws its own rules: a line over the first row, an inset line between rows and a
// full line under the last one; a tab change brings the list back to its top in an animation.
TEST_F(PassengerScreensTest, RowsDrawTheirRulesAndATabChangeScrollsToTheTop) {
    openList();
    // Returns the tags of the visible lines in the order 11, 12, 15, each followed by a space, so
    // a first row with an inset line below gives "11 12 ". Colour and height are checked on hidden
    // lines too. A line that cannot be found returns a "missing" text, which fails the caller's
    // comparison with the tag in it.
    auto rules = [&](int row) {
        auto cell = list->myTableView()->cellForRow({0, row});
        std::string shown;
        for (int tag : {11, 12, 15}) {
            auto line = cell ? cell->viewWithTag(tag) : nullptr;
            if (!line) return std::string("missing ") + std::to_string(tag);
            EXPECT_EQ(line->backgroundColor(), ui::Color::rgb(200, 199, 204));
            EXPECT_EQ(line->frame().height(), 0.5);
            if (!line->isHidden()) shown += std::to_string(tag) + " ";
        }
        return shown;
    };
    // Three rows are the smallest list with a first, a middle and a last row, which the next three
    // checks rely on.
    ASSERT_EQ(list->listArray().size(), 3u);
    EXPECT_EQ(rules(0), "11 12 ");
    EXPECT_EQ(rules(1), "12 ");
    EXPECT_EQ(rules(2), "15 ");
    auto cell = list->myTableView()->cellForRow({0, 2});
    EXPECT_EQ(cell->viewWithTag(15)->superview(), cell) << "the closing line lies on the cell itself";
    // The inset line runs from x 15 to 309 and ends at y 43.5.
    EXPECT_EQ(cell->viewWithTag(12)->frame(), ui::Rect(15, 43, 294, 0.5));

    ASSERT_TRUE(d().tap("国际")) << d().lastError();
    waitIdle();
    ASSERT_EQ(list->listArray1().size(), 1u);
    EXPECT_EQ(rules(0), "11 15 ") << "a single row is both first and last";

    // Back on the domestic tab (nothing to load), the list slides to its top.
    list->myTableView()->setContentOffset({0, 30});
    // With automatic settling on, the tap would return after the animation had finished. Switched
    // off, the offset can be read at its target of 0 while the animation still counts as active.
    d().setAutoSettle(false);
    ASSERT_TRUE(d().tap("国内")) << d().lastError();
    EXPECT_EQ(list->myTableView()->contentOffset().y, 0);
    EXPECT_GT(ui::Animation::activeCount(), 0) << "in an animation";
    // Settling goes back on, and the animation is run out before the test ends.
    d().setAutoSettle(true);
    d().settle();
}

// The interface file's segmented control stays hidden; its action changes the tab without
// ever asking for the international list.
TEST_F(PassengerScreensTest, HiddenSegmentedControlSwitchesTabsWithoutAsking) {
    openList();
    auto segmented = list->segmented();
    ASSERT_TRUE(segmented);
    EXPECT_TRUE(segmented->isHidden());
    const auto shown = d().visibleViews();
    EXPECT_EQ(std::find(shown.begin(), shown.end(), segmented), shown.end());
    // The control is hidden, so the segment is tapped on the object itself and not through the
    // driver.
    segmented->tapSegment(1);
    EXPECT_TRUE(list->isInterational());
    waitIdle();
    EXPECT_EQ(listRequests("2"), 0u);
    // The tab has changed but its rows were not requested, so the international passenger is
    // absent.
    EXPECT_FALSE(d().find("XIAOLAN ZHANG"));
    segmented->tapSegment(0);
    EXPECT_FALSE(list->isInterational());
    EXPECT_TRUE(d().find("张晓岚"));
}

TEST_F(PassengerScreensTest, AFailedListIsShownAsAFailure) {
    // Arranged before the push, because opening the list is what sends the request.
    ph->answerListNext({{"ifSuccess", "N"}, {"description", "会话已过期"}});
    // The list is pushed by hand because openList waits for an idle screen, and here the alert is
    // what the test waits for.
    list = std::make_shared<PassengerViewController>();
    list->setIsRefresh(true);
    app->nav->push(list, true);
    EXPECT_EQ(alertText(), "会话已过期");
    EXPECT_TRUE(d().tapAlertButton(0));
}

// Swipes the same row three times: cancelled, refused by the host, then accepted. The row may go
// only after the third.
TEST_F(PassengerScreensTest, SwipeDeleteAsksFirstAndRemovesThatPassenger) {
    openList();
    const auto requestsBefore = host.requestsTo(PassengerHost::kListPath).size();
    ASSERT_TRUE(d().deleteRow(list->myTableView(), 0, 1)) << d().lastError();
    EXPECT_EQ(alertText(), "是否要删除该信息");
    ASSERT_TRUE(d().tapAlertButton("取消"));
    EXPECT_EQ(list->listArray().size(), 3u);

    // The refusal is used up by the next delete, so the third swipe gets the host's ordinary
    // answer.
    ph->failNext(PassengerHost::kDeletePath, Reply::json({{"result", "1"}, {"description", "该乘机人有未出行订单"}}));
    ASSERT_TRUE(d().deleteRow(list->myTableView(), 0, 1)) << d().lastError();
    ASSERT_TRUE(d().tapAlertButton("确定"));
    // This is the second alert of the round: the confirmation was answered on the line before, and
    // the host's description now takes its place.
    EXPECT_EQ(alertText(), "该乘机人有未出行订单");
    ASSERT_TRUE(d().tapAlertButton("确定"));
    EXPECT_EQ(list->listArray().size(), 3u);

    ASSERT_TRUE(d().deleteRow(list->myTableView(), 0, 1)) << d().lastError();
    ASSERT_TRUE(d().tapAlertButton("确定"));
    waitIdle();
    ASSERT_EQ(list->listArray().size(), 2u);
    // The row that stood third has moved up to index 1, which shows that the swiped row was the
    // one removed.
    EXPECT_EQ(list->listArray()[1].nameCN, "王小雨");
    // The host's store is not split by tab, so its three records stand beside two domestic rows.
    EXPECT_EQ(ph->passengers("U1001").size(), 3u);
    // The row is taken out of the array on the screen, without asking for the list again.
    EXPECT_EQ(host.requestsTo(PassengerHost::kListPath).size(), requestsBefore);
}

// The checks run from the top of the form down and show one refusal at a time, so each step fills
// just enough to reach the next.
TEST_F(PassengerScreensTest, EditorChecksTheFormBeforeSending) {
    openList();
    ASSERT_TRUE(d().tap("新增")) << d().lastError();
    ASSERT_TRUE(editor());
    ASSERT_TRUE(d().tap("保存"));
    EXPECT_EQ(alertText(), "请填写姓名");
    ASSERT_TRUE(d().tapAlertButton("确定"));
    ASSERT_TRUE(d().type("请输入您的姓名", "赵六"));
    // Seventeen digits, which is neither the 15 nor the 18 of an identity card.
    ASSERT_TRUE(d().type("请输入您的证件号码", "11010119900101123"));
    ASSERT_TRUE(d().tap("保存"));
    EXPECT_EQ(alertText(), "请输入正确的身份证");
    ASSERT_TRUE(d().tapAlertButton("确定"));
    EXPECT_TRUE(host.requestsTo(PassengerHost::kInsertPath).empty());

    // The international form asks with a space before the row's title.
    ASSERT_TRUE(d().back());
    waitIdle();
    ASSERT_TRUE(d().tap("国际")) << d().lastError();
    waitIdle();
    ASSERT_TRUE(d().tap("新增")) << d().lastError() << d().dump();
    // The editor takes its form from the tab that was showing when it was opened.
    ASSERT_TRUE(editor() && editor()->isInteratiional);
    ASSERT_TRUE(d().tap("保存"));
    EXPECT_EQ(alertText(), "请填写 姓(英文)");
    ASSERT_TRUE(d().tapAlertButton("确定"));
    // Every row takes part, the phone at the bottom as well.
    ASSERT_TRUE(d().type("请输入证件上的姓", "LI"));
    ASSERT_TRUE(d().type("请输入证件上的名", "LEI"));
    pickBirthDate();
    ASSERT_TRUE(d().type(editor()->fieldOfRow(6), "G12345678"));
    // The expiry row brings the number row down to the table's bottom edge, here its top.
    auto table = editor()->listTableView();
    ASSERT_TRUE(d().scroll(table, 90)) << d().lastError();
    // Makes sure that the table has really moved; otherwise the offset of 0 expected below would
    // prove nothing.
    EXPECT_GT(table->contentOffset().y, 0);
    ASSERT_TRUE(d().selectRow(table, 0, 7));
    EXPECT_EQ(table->contentOffset().y, 0);
    ASSERT_TRUE(d().tap("確定"));
    ASSERT_TRUE(d().tap("保存"));
    // Names, birth date, number and expiry are now filled, so the empty phone is the first gap
    // left.
    EXPECT_EQ(alertText(), "请填写 联系电话");
    ASSERT_TRUE(d().tapAlertButton("确定"));
}

TEST_F(PassengerScreensTest, AddingSavesOnceAndReturnsToAReloadedList) {
    openList();
    ASSERT_TRUE(d().tap("新增"));
    ASSERT_TRUE(d().type("请输入您的姓名", "赵六"));
    ASSERT_TRUE(d().type("请输入您的证件号码", "110101199001011234"));
    pickBirthDate();
    ASSERT_TRUE(d().type("请输入手机号码", "13500135000"));
    // Taken before saving, so that just the requests caused by the save are counted further down.
    const auto domesticLists = listRequests("1");
    // Two quick taps on save, before the loading indicator can cover it: one insert.
    auto save = editor()->saveButton();
    // Converted to the window's coordinates, because the taps go straight to the window; the
    // driver's own tap would settle between the two.
    const auto at = save->convertPointTo(ui::Point{150, 20}, nullptr);
    save->window()->tap(at);
    save->window()->tap(at);
    EXPECT_EQ(alertText(), "添加成功");
    EXPECT_EQ(host.requestsTo(PassengerHost::kInsertPath).size(), 1u);
    ASSERT_TRUE(d().tapAlertButton("确定"));
    waitIdle();
    EXPECT_EQ(app->nav->topViewController(), list);
    // After a save the flag stays set, in contrast to leaving the editor with back, where it is
    // cleared.
    EXPECT_TRUE(list->isRefresh());
    EXPECT_EQ(list->listArray().size(), 4u);
    EXPECT_EQ(listRequests("1"), domesticLists + 2); // the elderly check, then the reload
    EXPECT_TRUE(d().find("赵六"));
}

// Leaves the editor once by back and once by saving; only the save may lead to a reload.
TEST_F(PassengerScreensTest, ChangingAPassengerAndLeavingWithoutSaving) {
    openList();
    ASSERT_TRUE(d().selectRow("张晓岚")) << d().lastError();
    ASSERT_TRUE(editor() && !editor()->isAdd);
    EXPECT_EQ(editor()->rButton()->titleLabel()->font(), ui::Font::system(16)) << "删除";
    const auto before = listRequests("1");
    ASSERT_TRUE(d().back());
    d().settle();
    EXPECT_EQ(app->nav->topViewController(), list);
    EXPECT_FALSE(list->isRefresh());
    // Equal counts show that going back kept the rows already loaded.
    EXPECT_EQ(listRequests("1"), before);

    ASSERT_TRUE(d().selectRow("张晓岚"));
    // Row 4 is the phone in the domestic form. It is cleared first so that the saved number does
    // not remain in front of the new one.
    ASSERT_TRUE(d().clearText(editor()->fieldOfRow(4)));
    ASSERT_TRUE(d().type(editor()->fieldOfRow(4), "13811112222"));
    ASSERT_TRUE(d().tap("保存"));
    EXPECT_EQ(alertText(), "修改成功");
    ASSERT_TRUE(d().tapAlertButton("确定"));
    waitIdle();
    // Checked at both ends: the host has stored the new number, and the reloaded row carries it.
    EXPECT_EQ(ph->passengers("U1001")[0]["tel"], "13811112222");
    EXPECT_EQ(list->listArray()[0].tel, "13811112222");
}

TEST_F(PassengerScreensTest, ARefusedChangeKeepsTheForm) {
    openList();
    ASSERT_TRUE(d().selectRow("张晓岚"));
    auto ed = editor();
    // Has to be in place before the tap on save, which sends the change.
    ph->failNext(PassengerHost::kModifyPath, Reply::json({{"ifSuccess", "N"}, {"description", "证件号码已存在"}}));
    ASSERT_TRUE(d().tap("保存"));
    EXPECT_EQ(alertText(), "证件号码已存在");
    ASSERT_TRUE(d().tapAlertButton("确定"));
    // Compares the controller itself, so a second editor opened in its place would fail.
    EXPECT_EQ(app->nav->topViewController(), ed);
    // The right button must be usable after a refusal, or the traveller could not go on from this
    // form.
    EXPECT_TRUE(ed->rButton()->isEnabled());
    EXPECT_EQ(ed->fieldOfRow(0)->text(), "张晓岚");
}

TEST_F(PassengerScreensTest, DomesticKeyboardLiftsTheLowerRowsOnASmallScreenAndATapBesideClosesIt) {
    // Resets the screen height in its destructor, so a failed ASSERT, which returns early, cannot
    // leave the small screen to later tests.
    struct ScreenHeight {
        ~ScreenHeight() { ui::Screen::reset(); }
    } restore;
    ui::Screen::setHeight(480);
    openList();
    ASSERT_TRUE(d().tap("新增")) << d().lastError();
    auto ed = editor();
    ASSERT_TRUE(ed);
    // Settles first, so the value is read after the keyboard animation. The form is lifted by
    // moving its bounds, so 80 means that the content stands 80 points higher.
    auto lift = [&] {
        d().settle();
        return ed->view()->bounds().y();
    };
    // An indented line under each row, a full one under the last.
    for (int row : {0, 4}) {
        auto content = ed->listTableView()->cellForRow({0, row})->contentView();
        EXPECT_EQ(content->viewWithTag(12)->isHidden(), row == 4) << row;
        EXPECT_EQ(content->viewWithTag(15)->isHidden(), row != 4) << row;
    }
    ASSERT_TRUE(d().tap(ed->fieldOfRow(0))) << d().lastError();
    EXPECT_EQ(lift(), 0) << "the name row stays";
    EXPECT_EQ(ed->inputUIArray().size(), 3u) << "name, number and phone take the return key";
    ASSERT_TRUE(d().tap(ed->fieldOfRow(2))) << d().lastError();
    EXPECT_EQ(lift(), 80);
    ASSERT_TRUE(d().type(ed->fieldOfRow(2), "110101199001011234"));
    ASSERT_TRUE(d().pressReturn()) << d().lastError();
    EXPECT_EQ(lift(), 0) << "return on the number closes the keyboard and lowers the form";
    EXPECT_FALSE(ed->fieldOfRow(2)->isFirstResponder());

    // The phone's number pad gets the done button; a tap beside the form closes it.
    ASSERT_TRUE(d().tap(ed->fieldOfRow(4))) << d().lastError();
    EXPECT_EQ(lift(), 80);
    ASSERT_TRUE(ed->keyBoardDownBtn());
    EXPECT_FALSE(ed->keyBoardDownBtn()->isHidden());
    // The cover lies over the form while the keyboard is up, so the tap is aimed at it and not at
    // a field.
    ASSERT_TRUE(d().tapAt(ed->keyboardCover(), {160, 250})) << d().lastError();
    EXPECT_EQ(lift(), 0);
    EXPECT_FALSE(ed->fieldOfRow(4)->isFirstResponder());

    // On a tall screen nothing lifts.
    ui::Screen::setHeight(568);
    // The same editor is used as before, so the height is taken when a field gains focus and not
    // once when the form opens.
    ASSERT_TRUE(d().tap(ed->fieldOfRow(2))) << d().lastError();
    EXPECT_EQ(lift(), 0);
}

TEST_F(PassengerScreensTest, TheProofButtonHandsOverTheEnglishNames) {
    // Filled directly, so the editor gets its countries without a request.
    PassengerTypeList::shareTance()->countryList = json::array({{{"code", "CN"}, {"name", "中国"}, {"nameEN", "China"}}});
    NewPassengerModel elder;
    elder.userCustId = "UC9", elder.familyNameEN = "WANG", elder.personalNameEN = "LAOBO", elder.gender = "1";
    elder.birthdate = "19500101", elder.countryOfIssue2 = "CN", elder.cardType2 = "2", elder.cardNo2 = "E7654321";
    elder.passportExpireDate2 = "20300101", elder.nationality = "CN", elder.tel = "13900001111";
    // These two values together make the editor offer the proof button.
    elder.isOld = "1", elder.auditStatus = "-1";
    auto ed = std::make_shared<NewPassengeriewController>();
    ed->isInteratiional = true;
    // The editor is built without the list here, so it needs by hand the passenger, the working
    // copy and the type and country lists. The type list has to hold id "2", the passenger's own
    // type.
    ed->dataDic = elder;
    ed->tempNewPass = elder;
    ed->cardTypeArray1 = json::array({{{"cardTypeId", "2"}, {"cardTypeName", "护照"}}});
    ed->cityListArray = PassengerTypeList::shareTance()->countries();
    app->nav->push(ed, true);
    d().settle();

    ASSERT_TRUE(d().tap("提供材料证明")) << d().lastError() << d().dump();
    auto proof = std::dynamic_pointer_cast<MaterialCertificatesVC>(app->nav->topViewController());
    ASSERT_TRUE(proof);
    EXPECT_EQ(proof->familyNameEN, "WANG");
    EXPECT_EQ(proof->personalNameEN, "LAOBO");
    // The personal name comes first and is joined to the family name without a space.
    EXPECT_EQ(proof->userName, "LAOBOWANG");
}

} // namespace
