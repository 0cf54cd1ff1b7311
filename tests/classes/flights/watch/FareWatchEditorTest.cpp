/*
 * Drives the screen for adding, changing and deleting a fare watch through a simulated user and a
 * simulated host. Helpers open the list, go from there to the form and keep it in a shared field,
 * which the row, sheet, typing and save helpers then work on, so a form must be opened before they
 * are called. The tests judge the outcome from three sides: the alert shown, the fields of the
 * request the host received, and whether the form or the list is on top afterwards.
 */
#include <gtest/gtest.h>

#include "classes/common/StringUtil.h"
#include "classes/flights/watch/Bespeak.h"
#include "classes/refdata/route/DestCity.h"
#include "classes/refdata/route/LocalAirlinesPicker.h"
#include "classes/refdata/route/VersionBaseAirlinesCache.h"
#include "hostsim/Request.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "tests/classes/flights/watch/WatchFixture.h"

namespace {
using nlohmann::json;
using hostsim::FareWatchHost;
using hostsim::Reply;

constexpr double kDaySeconds = 86400;

// Two times within the few seconds the screens' animations move the manual clock on.
::testing::AssertionResult near(std::optional<foundation::WallTime> a, foundation::WallTime b) {
    // A missing date has to fail here, since the subtraction below reads the optional without a
    // further check.
    if (!a) return ::testing::AssertionFailure() << "no date";
    const auto gap = std::chrono::abs(*a - b);
    // The gap counts in both directions and the bound is strict: 29 s early or late passes, 30 s
    // fails.
    if (gap < std::chrono::seconds(30)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::chrono::duration_cast<std::chrono::seconds>(gap).count() << " s apart";
}

// Every helper that uses ASSERT returns void, as GoogleTest demands, and a failed ASSERT leaves
// the helper alone: the calling test runs on. Helpers that return a value use EXPECT instead.
class FareWatchEditorTest : public watchtest::WatchFixture {
protected:
    // Puts the route on the list screen first and then taps its add button, so the form takes the
    // preset from there. With the default arguments both cities stay blank.
    std::shared_ptr<BespeakDetailViewController> openNew(const std::string& from = "", const std::string& to = "") {
        openList();
        list->setGoCity(from);
        list->setToCity(to);
        // The codes are fixed and do not follow the names: a departure is sent as SHA and an
        // arrival as PEK whatever text is given, so a caller must pass 上海 and 北京 for name and code
        // to agree. An empty name goes without a code.
        list->setGoCityCode(from.empty() ? std::nullopt : std::optional<std::string>("SHA"));
        list->setToCityCode(to.empty() ? std::nullopt : std::optional<std::string>("PEK"));
        EXPECT_TRUE(d().tap(list->btn())) << d().lastError();
        form = editor();
        return form;
    }
    // The index is the card's place in the list, counted from 0. The list is opened anew on each
    // call, so the card shows what the host holds at that moment.
    std::shared_ptr<BespeakDetailViewController> openWatch(int index) {
        openList();
        EXPECT_TRUE(d().tap(d().findById("bespeakCard" + std::to_string(index)))) << d().lastError();
        d().settle();
        form = editor();
        return form;
    }
    void tapRow(int section, int row) {
        ASSERT_TRUE(d().selectRow(form->myTableView(), section, row)) << d().lastError() << d().dump();
        d().settle();
    }
    // Takes the last sheet the driver finds, and gives null when there is none; a test uses that
    // null to tell that a sheet has closed.
    std::shared_ptr<ZQActionSheet> sheet() {
        auto all = d().findAllByClass("ZQActionSheet");
        return all.empty() ? nullptr : std::dynamic_pointer_cast<ZQActionSheet>(all.back());
    }
    // The sheet's header button: 0 cancel, 1 confirm.
    void answerSheet(int index) {
        auto s = sheet();
        ASSERT_TRUE(s) << d().dump();
        // The cast comes before the tag test so that a header view other than a button cannot be
        // picked for having the same tag.
        std::shared_ptr<ui::View> button;
        for (const auto& v : s->headerView()->subviews())
            if (std::dynamic_pointer_cast<ui::Button>(v) && v->tag() == index) button = v;
        ASSERT_TRUE(d().tap(button)) << d().lastError();
        d().settle();
    }
    // Opens the date sheet of a row and confirms it. A number turns the picker to that many days
    // from the clock's present time, 30 becoming 2,592,000 seconds; an absent one confirms the
    // date the sheet already offers.
    void chooseDay(int row, std::shared_ptr<ui::DatePicker> picker, std::optional<double> daysAhead) {
        tapRow(0, row);
        if (daysAhead) {
            ASSERT_TRUE(d().pickDate(picker, clock.wallNow() + std::chrono::seconds(static_cast<long>(*daysAhead * kDaySeconds))))
                << d().lastError();
        }
        answerSheet(1);
    }
    void chooseCity(int row, const std::string& name) {
        tapRow(0, row);
        ASSERT_EQ(top()->className(), "CitySelectViewController") << d().dump();
        ASSERT_TRUE(d().selectRow(name)) << d().lastError();
        d().settle();
        // Picking a city must lead back to the very same form object, since the tests go on
        // reading from it.
        ASSERT_EQ(top(), form);
    }
    // Clears the field first, so the text replaces what was there instead of being added to it.
    // Empty text therefore just empties the field. The keyboard stays up afterwards.
    void typeInto(const std::shared_ptr<ui::TextField>& field, const std::string& text) {
        ASSERT_TRUE(d().clearText(field)) << d().lastError();
        if (!text.empty()) {
            ASSERT_TRUE(d().type(field, text)) << d().lastError();
        }
        d().settle();
    }
    // Presses the save button as a user would and returns the text of the alert that follows, or
    // an empty string when none does. The keyboard is put away first because the button, in the
    // last row, cannot be reached while it is up.
    std::string save() {
        form->hidkeyBoardResign();
        d().settle();
        auto table = form->myTableView();
        // What is left to scroll, not the full height: a table already at its foot gives 0 and is
        // not scrolled at all.
        const double down = table->maxContentOffset().y - table->contentOffset().y;
        if (down > 0) {
            EXPECT_TRUE(d().scroll(table, down)) << d().lastError();
        }
        d().settle();
        EXPECT_TRUE(d().tap(form->saveBut())) << d().lastError();
        d().settle();
        // A refusal by the form's own checks is already on screen here. If there is none, the
        // alert is looked for again after idle(), which catches a refusal that comes with the
        // host's reply.
        if (ui::Application::shared().visibleAlert()) return takeAlert();
        idle();
        return ui::Application::shared().visibleAlert() ? takeAlert() : std::string();
    }

    // The form opened last; openNew() and openWatch() replace it, and the other helpers use it
    // without a null check.
    std::shared_ptr<BespeakDetailViewController> form;
};

TEST_F(FareWatchEditorTest, ANewWatchAsksForTheDepartureFirst) {
    openNew();
    EXPECT_EQ(form->fromCityLab()->text(), "");
    EXPECT_EQ(form->toCityLab()->text(), "");
    EXPECT_TRUE(form->onOff()->isOn()) << "a new watch notifies in the app";
    EXPECT_EQ(form->timeIntervalLab()->text(), "白天（09:00-21:00");
    EXPECT_EQ(form->navigationItem().rightBarButtonItem(), nullptr) << "nothing to delete";
    // Row 1 is the arrival city and row 3 the last day. Each depends on the row before it, so
    // tapping it too early gives an alert naming what to choose first.
    tapRow(0, 1);
    EXPECT_EQ(takeAlert(), "请先选择出发城市");
    tapRow(0, 3);
    EXPECT_EQ(takeAlert(), "请先选择最早出发日期");
    EXPECT_EQ(save(), "请选择出发城市") << "the first failed check alone";
}

TEST_F(FareWatchEditorTest, APresetRouteShowsAtOnce) {
    openNew("上海", "北京");
    EXPECT_EQ(form->fromCityLab()->text(), "上海");
    EXPECT_EQ(form->toCityLab()->text(), "北京");
    // The label alone could be plain text; the city object behind it shows that the code handed
    // over by the list was matched to a city.
    ASSERT_TRUE(form->fromCity());
    EXPECT_EQ(form->fromCity()->threeCode, "SHA");
}

// An archive kept from an earlier start, of the version the host announces, that the reader
// refuses (it names a city its list lacks) or whose tables hold no city or no route: the form
// fetches the network again, once, and its departure picker lists the cities, with no alert.
TEST_F(FareWatchEditorTest, ARefusedOrEmptyRouteArchiveIsFetchedAgainAndItsCitiesListed) {
    using foundation::Value;
    // The tables below refer to cities by their position in this array. It holds one city, so 0
    // means 北京, and the 1 in the first shape points past its end.
    const Value cities = Value::Array{DestCity("北京", "Beijing", "PEK", "BJ").encode()};
    const Value cityTable = Value::Dictionary{{"AirlineCityDictOfThreeCode", Value::Dictionary{{"PEK", 0}}},
                                              {"AirlineCityDictOfDomesticHot", Value::Array{0}}};
    const Value routeTable =
        Value::Dictionary{{"SHA", Value::Dictionary{{"domestic", Value::Dictionary{{"B", Value::Array{0}}}}}}};
    // Each shape lacks something different: a valid position, both tables, the route table alone,
    // or the city table alone.
    const std::pair<const char*, Value::Dictionary> shapes[] = {
        {"a city the list lacks",
         {{"AirlineCitysOfFormat", cities},
          {"AirlineCityDictOfFormat", Value::Dictionary{{"AirlineCityDictOfDomesticHot", Value::Array{1}}}}}},
        {"only the company and the version", {{"AirlineCompany", "Lanyu"}, {"AirlineVersion", "true"}}},
        {"no route table", {{"AirlineCitysOfFormat", cities}, {"AirlineCityDictOfFormat", cityTable}}},
        {"no city table", {{"AirlineCitysOfFormat", cities}, {"AirlinesDictOfFormat", routeTable}}},
    };
    const char* routes = "tovane3g/remote/wr/flightQueryService.wr?action=getAirlines";
    for (const auto& [name, root] : shapes) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(foundation::KeyedArchiver::archiveRootObject(root, VersionBaseAirlinesCache::archivePath()));
        auto& defaults = foundation::UserDefaults::standard();
        // The stored version equals the one the host announces, so a difference in version cannot
        // be what causes the new fetch; the content of the archive must be.
        defaults.setString(hostsim::kSampleRouteVersion, VersionBaseAirlinesCache::versionKey());
        defaults.synchronize();
        // Dropping the shared pickers imitates a fresh start. It comes after the archive and its
        // version are in place, so that pickers made from here on meet them.
        lanyu::testing::dropShared<AirlinesPicker>();
        lanyu::testing::dropShared<LocalAirlinesPicker>();
        // The host's record of requests grows over the passes, so each pass compares with its own
        // starting count: exactly one more, neither none nor two.
        const std::size_t before = host.requestsTo(routes).size();

        openNew();
        if (auto alert = ui::Application::shared().visibleAlert()) ADD_FAILURE() << alert->message();
        EXPECT_EQ(host.requestsTo(routes).size(), before + 1);
        // The archived city list holds 北京 alone, so finding 上海 in the picker proves that the
        // cities came from the new fetch.
        chooseCity(0, "上海");
        EXPECT_EQ(form->fromCityLab()->text(), "上海");
        app->nav->popToRoot(false);
        d().settle();
    }
}

TEST_F(FareWatchEditorTest, TheWindowRunsFromTomorrowToDayNinety) {
    openNew();
    // The limits are worked out from this one moment while the clock moves on with each animation,
    // which is why they are compared with near() and not for equality.
    const auto now = clock.wallNow();
    auto days = [&](double n) { return now + std::chrono::seconds(static_cast<long>(n * kDaySeconds)); };
    tapRow(0, 2);
    EXPECT_TRUE(near(form->earliestDataPicker()->minimumDate(), days(1)));
    EXPECT_TRUE(near(form->earliestDataPicker()->maximumDate(), days(90)));
    answerSheet(0);
    EXPECT_EQ(form->earliestDataLab()->text(), "") << "cancelled";

    // The last day may lie up to fifteen days after the first, but not beyond day 90. From day 80
    // that would be 95, so 90 holds; from day 30, further down, it is 45. Day 75 is the first for
    // which both limits meet.
    chooseDay(2, form->earliestDataPicker(), 80);
    tapRow(0, 3);
    // Exact equality works here because the lower limit is the first picker's own date and is not
    // derived from the clock again.
    EXPECT_EQ(form->latstDataPicker()->minimumDate(), form->earliestDataPicker()->date());
    EXPECT_TRUE(near(form->latstDataPicker()->maximumDate(), days(90))) << "past day 74: up to day 90";
    answerSheet(0);

    chooseDay(2, form->earliestDataPicker(), 30);
    chooseDay(3, form->latstDataPicker(), 40);
    EXPECT_TRUE(near(form->latstDataPicker()->maximumDate(), days(45))) << "within fifteen days of the first";
    EXPECT_EQ(form->latstDataLab()->text(), StringUtil::formatterDateToString(days(40), "yyyy-MM-dd"));
    // Day 40 was chosen for a window starting on day 30. With a start on day 20 the window ends on
    // day 35, so the old last day no longer fits.
    chooseDay(2, form->earliestDataPicker(), 20);
    EXPECT_EQ(form->earliestDataLab()->text(), StringUtil::formatterDateToString(days(20), "yyyy-MM-dd"));
    EXPECT_EQ(form->latstDataLab()->text(), "") << "a new first day clears the last";
}

TEST_F(FareWatchEditorTest, FieldsKeepTheirLimits) {
    openNew();
    typeInto(form->price(), "12000");
    // A price above the highest allowed is lowered to 9999, not refused.
    EXPECT_EQ(form->price()->text(), "9999");
    typeInto(form->emailLab(), "abcdefgh@ijk.com");
    // The address shrinks to size 11 at sixteen characters and returns to 17 at fifteen; the
    // second address is one letter shorter to hit that boundary.
    EXPECT_EQ(form->emailLab()->font().size, 11) << "sixteen characters";
    typeInto(form->emailLab(), "abcdefg@ijk.com");
    EXPECT_EQ(form->emailLab()->font().size, 17);
    EXPECT_EQ(form->emailLab()->frame().height(), 30);

    // Typing left the keyboard with the e-mail field. It is given up first, so that the focus
    // checked next can come only from the tap on the row.
    form->hidkeyBoardResign();
    tapRow(1, 1);
    EXPECT_TRUE(form->emailLab()->isFirstResponder()) << "the e-mail row gives its field the keyboard";
    tapRow(1, 2);
    EXPECT_TRUE(form->onOff()->isOn()) << "the app row itself does nothing";

    tapRow(2, 0);
    // Picker rows count from 0 but the stored choices from "1", so row 2 is saved as "3". The
    // choice takes effect at once, without the sheet's confirm button.
    ASSERT_TRUE(d().pickRow(form->timeInterPicker(), 0, 2)) << d().lastError();
    d().settle();
    EXPECT_EQ(form->timeIntervalLab()->text(), "全天接受提醒");
    EXPECT_EQ(form->saveBespeak().timeInterval, "3");
    EXPECT_EQ(sheet(), nullptr) << "picking a row closes the sheet";
}

// Each step mends only what the last alert named, so the next save reveals the check that follows.
// Moving a check in the form changes the order of alerts expected here.
TEST_F(FareWatchEditorTest, SaveChecksTheFormInOrderThenAddsTheWatch) {
    openNew();
    EXPECT_EQ(save(), "请选择出发城市");
    chooseCity(0, "上海");
    EXPECT_EQ(save(), "请选择抵达城市");
    chooseCity(1, "北京");
    EXPECT_EQ(save(), "请选择最早出发时间");
    chooseDay(2, form->earliestDataPicker(), std::nullopt);
    EXPECT_EQ(save(), "请选择最晚出发时间");
    chooseDay(3, form->latstDataPicker(), std::nullopt);
    EXPECT_EQ(save(), "请填写预约价格");
    // Zeros alone are a filled field with a worthless price and get a text of their own, unlike
    // the empty field just before.
    typeInto(form->price(), "000");
    EXPECT_EQ(save(), "预约价格不能为0");
    typeInto(form->price(), "0500");
    typeInto(form->emailLab(), "not-an-address");
    EXPECT_EQ(save(), "邮箱格式不正确");
    // Since the bad address is wiped, the next save passes the e-mail check and gets as far as the
    // ways of notice.
    EXPECT_EQ(form->emailLab()->text(), "") << "emptied";
    // With the app notice off and the e-mail emptied, the phone number is the one way left, and
    // blanks do not count as one.
    ASSERT_TRUE(d().tap(form->onOff()));
    typeInto(form->phoneLab(), "   ");
    EXPECT_EQ(save(), "至少选择一种提醒方式") << "blanks are no number";
    EXPECT_TRUE(host.requestsTo(FareWatchHost::kAddPath).empty());

    typeInto(form->phoneLab(), "13800138000");
    EXPECT_EQ(save(), "");
    ASSERT_EQ(host.requestsTo(FareWatchHost::kAddPath).size(), 1u);
    const auto sent = host.requestsTo(FareWatchHost::kAddPath).back();
    // Ways not chosen are still sent, as "0" with an empty account. The price goes out as typed,
    // leading zero included, and the time segment is the daytime default nobody touched.
    const std::map<std::string, std::string> fields = {
        {"topPrice", "0500"}, {"fromCityCode", "SHA"}, {"toCityCode", "PEK"}, {"fromCityName", "上海"},
        {"isMessage", "1"},   {"mobile", "13800138000"}, {"isMail", "0"},     {"email", ""},
        {"isProgram", "0"},   {"ismicroMessage", "0"},  {"microMessage", ""}, {"deviceId", watchtest::kUser},
        {"notifyTimeSegmeng", "0900-2100"}, {"earliestDate", form->earliestDataLab()->text()}};
    for (const auto& [name, value] : fields) EXPECT_EQ(sent.field(name), value) << name;
    // The form leaves by itself after a successful save. The list then loads again, so its
    // contents may be read only after waitList().
    ASSERT_TRUE(d().waitUntil([&] { return top() == list; }));
    waitList();
    EXPECT_EQ(list->orderArray().size(), 1u) << "the list reloads on its return";
}

TEST_F(FareWatchEditorTest, AWatchIsChangedOrDeletedWhereTheHostAgrees) {
    // The watch has WeChat as its one way of notice, given here as type 4. Saving it unchanged
    // must therefore pass the check that asks for at least one way.
    auto wechat = watchtest::watch("SHA", "PEK", day(10), day(20), 800, 0);
    wechat["informInfoList"] = json::array({{{"INFORM_TYPE", 4}, {"INFROM_ACCOUNT", "wx-traveller"}}});
    const int id = watches->addWatch(watchtest::kUser, wechat);
    openWatch(0);
    EXPECT_FALSE(form->microMessageLab()->isHidden());
    EXPECT_FALSE(form->onOff()->isOn());
    EXPECT_EQ(form->price()->text(), "800");
    EXPECT_EQ(form->earliestDataLab()->text(), day(10));

    // The prepared refusal answers one request only: the first save shows its text and stays on
    // the form, the second reaches the host's normal handling.
    watches->failNext(FareWatchHost::kUpdatePath, Reply::json({{"ifSuccess", "N"}, {"errMsg", "预约已过期"}}));
    EXPECT_EQ(save(), "预约已过期");
    EXPECT_EQ(top(), form);
    EXPECT_EQ(save(), "") << "WeChat alone is a way";
    const auto sent = host.requestsTo(FareWatchHost::kUpdatePath).back();
    EXPECT_EQ(sent.field("bookId"), std::to_string(id));
    EXPECT_EQ(sent.field("ismicroMessage"), "1");
    EXPECT_EQ(sent.field("microMessage"), "wx-traveller");
    ASSERT_TRUE(d().waitUntil([&] { return top() == list; }));
    waitList();

    openWatch(0);
    // Prepared before the first tap on delete, yet still unused after the cancel, because
    // cancelling sends nothing. The confirmed delete that follows receives it, and the third
    // attempt succeeds.
    watches->failNext(FareWatchHost::kDeletePath, Reply::json({{"ifSuccess", "N"}, {"errMsg", "删除失败"}}));
    ASSERT_TRUE(d().tap("删除")) << d().lastError();
    EXPECT_EQ(ui::Application::shared().visibleAlert()->message(), "是否要删除该预约");
    ASSERT_TRUE(d().tapAlertButton("取消"));
    EXPECT_TRUE(host.requestsTo(FareWatchHost::kDeletePath).empty());
    ASSERT_TRUE(d().tap("删除")) << d().lastError();
    ASSERT_TRUE(d().tapAlertButton("确定"));
    EXPECT_EQ(takeAlert(), "删除失败");
    EXPECT_EQ(top(), form);
    ASSERT_TRUE(d().tap("删除")) << d().lastError();
    ASSERT_TRUE(d().tapAlertButton("确定"));
    ASSERT_TRUE(d().waitUntil([&] { return top() == list; }));
    waitList();
    EXPECT_TRUE(list->orderArray().empty());
    EXPECT_TRUE(d().find("您目前没有预约机票"));
}

TEST_F(FareWatchEditorTest, TheSaveRowUnderTheKeyboardIsOutOfReachAndTheHostJudgesTheNumber) {
    openNew("上海", "北京");
    chooseDay(2, form->earliestDataPicker(), std::nullopt);
    chooseDay(3, form->latstDataPicker(), std::nullopt);
    typeInto(form->price(), "600");
    // The phone number is typed last on purpose: typeInto() leaves the keyboard up, and that is
    // the state under test.
    typeInto(form->phoneLab(), "13800");
    ASSERT_TRUE(form->phoneLab()->isFirstResponder()) << "the number pad is still up";
    // The lifted form's last row lies past the view's foot: the tap is refused, not lost.
    auto table = form->myTableView();
    // The table is scrolled to its very end first, so the refused tap cannot be put down to a
    // button that merely needed scrolling.
    ASSERT_TRUE(d().scroll(table, table->maxContentOffset().y - table->contentOffset().y)) << d().lastError();
    d().settle();
    EXPECT_FALSE(d().tap(form->saveBut()));
    EXPECT_NE(d().lastError().find("end editing first"), std::string::npos) << d().lastError();
    // Named by its title, as a person reads it, the button is as far out of reach.
    EXPECT_FALSE(d().tap("保     存"));
    EXPECT_NE(d().lastError().find("Button \"保     存\" is out of reach"), std::string::npos) << d().lastError();
    EXPECT_TRUE(host.requestsTo(FareWatchHost::kAddPath).empty());

    // save() puts the keyboard away, which brings the same button within reach; the short number
    // then travels to the host and is refused there.
    EXPECT_EQ(save(), "短信通知的手机号码格式不正确") << "the form makes no format check; the host does";
    EXPECT_EQ(top(), form);
    typeInto(form->phoneLab(), "13800138000");
    EXPECT_EQ(save(), "");
    EXPECT_EQ(host.requestsTo(FareWatchHost::kAddPath).back().field("mobile"), "13800138000");
    ASSERT_TRUE(d().waitUntil([&] { return top() == list; }));
}

TEST_F(FareWatchEditorTest, ASecondTapWhileTheSaveIsUnderWaySendsNothing) {
    openNew("上海", "北京");
    chooseDay(2, form->earliestDataPicker(), std::nullopt);
    chooseDay(3, form->latstDataPicker(), std::nullopt);
    typeInto(form->price(), "600");
    form->hidkeyBoardResign();
    // Two taps that both reach the button before the indicator covers it.
    form->saveBut()->sendActionsForControlEvents(ui::TouchUpInside);
    form->saveBut()->sendActionsForControlEvents(ui::TouchUpInside);
    ASSERT_TRUE(d().waitUntil([&] { return top() == list; }));
    // Gives a second request time to arrive before counting; otherwise one still on its way would
    // go unnoticed.
    idle();
    EXPECT_EQ(host.requestsTo(FareWatchHost::kAddPath).size(), 1u);
    EXPECT_EQ(watches->watches(watchtest::kUser).size(), 1u);
}

class FareWatchEditorWithoutRoutesTest : public FareWatchEditorTest {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp() and the test body, so the
    // fixture starts with the flag already cleared.
    FareWatchEditorWithoutRoutesTest() { withRouteNetwork = false; }
};

TEST_F(FareWatchEditorWithoutRoutesTest, AMissingRouteNetworkIsSaidAndTheFormStaysUsable) {
    openNew();
    // This alert must be taken first, or the next takeAlert() would read it in place of the one
    // the departure row raises.
    EXPECT_NE(takeAlert(), "") << "the load failure";
    tapRow(0, 0);
    EXPECT_EQ(takeAlert(), "航线资源加载失败");
    typeInto(form->price(), "300");
    EXPECT_EQ(form->price()->text(), "300");
}

} // namespace
