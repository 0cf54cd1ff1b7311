// The special-fare home, its city picker and the tickets by week, through the UI driver against
// the fake host.
#include <algorithm>
#include <array>
#include <optional>

#include <gtest/gtest.h>

#include "classes/account/LoginViewController.h"
#include "classes/account/User.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/CustomSearchBar.h"
#include "classes/flights/booking/OrderInfoViewController.h"
#include "classes/flights/special/SpeciaCityListViewController.h"
#include "classes/flights/special/SpecialCells.h"
#include "classes/flights/special/SpecialDetaileListView.h"
#include "classes/flights/special/SpecialDetaileViewController.h"
#include "classes/flights/search/FlightQueryViewController.h"
#include "classes/web/CommonWebViewController.h"
#include "classes/ads/BVScrollerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableViewCell.h"
#include "hostsim/sample/SampleLocale.h"
#include "hostsim/sample/SampleTimetable.h"
#include "platform/foundation/Dispatch.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "tests/support/DeepJson.h"
#include "tests/support/HeapAsked.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "tests/classes/flights/special/SpecialFaresHost.h"

namespace {
using hostsim::Reply;
using hostsim::SpecialFareHost;
using nlohmann::json;

// Works the special-fare home, its city pickers, the banner and the ticket list by taps, then
// compares what the screens show with what the host was asked. Tests open the home with openHome
// and go on through openPicker or openTickets; a choice made in a picker returns to the same home,
// which changes its rows. A special reply is queued with failNext before the step that asks for
// it, and holdSpan with releaseSpan sets the order in which ticket answers arrive. State is read
// after the driver has settled or the requests have finished.
class SpecialScreens : public specialtest::SpecialFares {
protected:
    // Gives the rows in screen order as pairs such as "SHA-CTU". Codes rather than names are
    // compared, so the order and the airport of each row are checked too.
    std::vector<std::string> codesShown(const SpecialViewController& home) {
        std::vector<std::string> out;
        for (const auto& r : home.shownRows()) out.push_back(r["oriCityCode"].get<std::string>() + "-" + r["arrCityCode"].get<std::string>());
        return out;
    }
    // side is the identifier of the button on the home: "startCity" for departures, "endCity" for
    // arrivals. If another screen is on top the failure is recorded and an empty pointer returned,
    // as ASSERT cannot be used in a function with a result.
    std::shared_ptr<SpeciaCityListViewController> openPicker(const char* side) {
        EXPECT_TRUE(d().tap(d().findById(side))) << d().lastError();
        d().settle();
        auto picker = topAs<SpeciaCityListViewController>();
        EXPECT_TRUE(picker) << d().dump();
        return picker;
    }
    // The field is cleared first, so each text stands alone instead of being added to the last
    // one. A failed ASSERT leaves only this helper; the calling test runs on.
    void search(const std::shared_ptr<SpeciaCityListViewController>& picker, const std::string& text) {
        auto field = picker->searchBar()->searchField();
        ASSERT_TRUE(d().clearText(field)) << d().lastError();
        if (!text.empty()) {
            ASSERT_TRUE(d().type(field, text)) << d().lastError();
        }
    }
    // The prompt and the "no such city" text are rows of the same table, so they are read here
    // just like a found city. No cell at all gives an empty text.
    std::string firstResult(const std::shared_ptr<SpeciaCityListViewController>& picker) {
        auto cell = picker->searchTableView()->cellForRow({0, 0});
        return cell ? cell->textLabel()->text() : "";
    }
    // Opens the tickets of the first row that reads `arrival`.
    std::shared_ptr<SpecialDetaileViewController> openTickets(const std::string& arrival) {
        EXPECT_TRUE(d().selectRow(arrival)) << d().lastError();
        // The ticket screen asks for its list as it opens, so the requests must finish before its
        // content is read.
        waitIdle();
        auto detail = topAs<SpecialDetaileViewController>();
        EXPECT_TRUE(detail) << d().dump();
        return detail;
    }
    // Opens the week list with the button and picks a row by its title. It does not wait for the
    // tickets, so callers follow it with waitIdle before they read the list.
    void chooseSpan(const std::shared_ptr<SpecialDetaileViewController>& detail, const std::string& title) {
        ASSERT_TRUE(d().tap(detail->rButton())) << d().lastError();
        d().settle();
        ASSERT_TRUE(d().selectRow(title)) << d().lastError();
        d().settle();
    }
    // Walks all the recorded events and keeps the latest custom one; events of other kinds logged
    // after it are passed over. With no custom event the page is empty.
    static sdk::Analytics::Event lastCustomEvent() {
        sdk::Analytics::Event found{sdk::Analytics::Kind::Custom, ""};
        for (const auto& e : sdk::Analytics::events())
            if (e.kind == sdk::Analytics::Kind::Custom) found = e;
        return found;
    }
    // The separator lines that show in the cell, by where they lie: "top" over the row, "inset"
    // under it indented, "full" under it across, for rows of that height.
    std::string linesShown(const std::shared_ptr<ui::TableViewCell>& cell, double rowHeight = 44) {
        if (!cell) return "no cell";
        std::string out;
        // Frames are relative to the superview, so the lines of different cells have equal frames.
        // A match in frame and colour therefore counts only if climbing the superviews leads to
        // this very cell.
        auto has = [&](ui::Rect frame) {
            for (const auto& v : d().visibleViews()) {
                if (v->frame() != frame || v->backgroundColor() != ui::Color::rgb(200, 199, 204)) continue;
                for (auto up = v->superview(); up; up = up->superview())
                    if (up == cell) return true;
            }
            return false;
        };
        if (has({0, 0, 320, 0.5})) out += "top ";
        // With the default height of 44 the line starts at 43.5 and ends at 44, and runs from 15
        // to 320 across; with a height of 55 it starts at 54.5.
        if (has({15, rowHeight - 0.5, 305, 0.5})) out += "inset ";
        if (has({0, rowHeight - 0.5, 320, 0.5})) out += "full ";
        return out;
    }
    // Gives an empty text as long as no ticket request has gone out, so tests can poll it while
    // they wait for a request to arrive.
    std::string lastRange() {
        auto list = host.requestsTo(SpecialFareHost::kTicketListPath);
        return list.empty() ? "" : list.back().field("dateRange");
    }
};

TEST_F(SpecialScreens, ShanghaiListsBothAirportsAndNarrowsToOneArrival) {
    auto home = openHome();
    EXPECT_EQ(home->departureName(), "上海");
    EXPECT_EQ(home->arrivalName(), "所有");
    // The rows are grouped by departure airport: five from SHA, then three from PVG. 成都 appears in
    // both groups, which the choice below relies on.
    EXPECT_EQ(codesShown(*home), (std::vector<std::string>{"SHA-CSX", "SHA-CTU", "SHA-CKG", "SHA-XMN", "SHA-OSA",
                                                          "PVG-KMG", "PVG-CTU", "PVG-JHG"}));
    EXPECT_TRUE(d().find("大阪")) << d().dump();
    // The banner has a request of its own, so it may come later than the rows.
    ASSERT_TRUE(d().waitUntil([&] { return home->banner() != nullptr; }));

    auto picker = openPicker("endCity");
    EXPECT_FALSE(picker->searchBar()->superview()->isHidden()) << "Shanghai's arrivals can be searched";
    // The letters follow the Chinese reading of the names: 大阪 brings the D, although its English
    // name is Osaka. Four letters are just enough for the index to show.
    EXPECT_EQ(picker->listTableView()->sectionIndexTitles(), (std::vector<std::string>{"C", "D", "K", "X"}));
    ASSERT_TRUE(d().selectRow("成都  Chengdu")) << d().lastError();
    d().settle();
    EXPECT_EQ(top(), home);
    EXPECT_EQ(home->arrivalName(), "成都");
    // An arrival keeps its rows from both Shanghai airports, so one choice leaves two rows.
    EXPECT_EQ(codesShown(*home), (std::vector<std::string>{"SHA-CTU", "PVG-CTU"}));
    const auto custom = lastCustomEvent();
    // The page text has a blank at each end, and the comparison is exact. The property below
    // carries the English name, though the row shows both names.
    EXPECT_EQ(custom.page, " /Special_arriveCity ");
    EXPECT_EQ(custom.properties, (std::map<std::string, std::string>{{"description", "choose_Special_arriveCity"},
                                                                     {"type", "click"},
                                                                     {"Special_arriveCity", "Chengdu"}}));

    // The theme, then every arrival again.
    picker = openPicker("endCity");
    ASSERT_TRUE(d().selectRow("美食之旅")) << d().lastError();
    d().settle();
    // Theme rows come in the order of the theme's cities, not in that of the full list: 成都 with
    // both its airports, then 重庆, then 长沙, which leads the full list.
    EXPECT_EQ(codesShown(*home), (std::vector<std::string>{"SHA-CTU", "PVG-CTU", "SHA-CKG", "SHA-CSX"}));
    picker = openPicker("endCity");
    ASSERT_TRUE(d().selectRow("所有到达城市")) << d().lastError();
    d().settle();
    EXPECT_EQ(home->arrivalName(), "所有");
    // All five SHA rows and three PVG rows are back, so the theme left no filter behind.
    EXPECT_EQ(home->shownRows().size(), 8u);
}

TEST_F(SpecialScreens, PickerSearches) {
    auto home = openHome();
    auto picker = openPicker("endCity");
    ASSERT_TRUE(d().tap(picker->searchBar()->searchField())) << d().lastError();
    // Covers the prompt for an empty or blank text, the text for no match, and English names found
    // whatever their case: "osa" finds Osaka and "CHENG" finds Chengdu. The row for all arrivals
    // can be found as well, so "所有" gives it as first result.
    struct Case {
        const char* text;
        const char* first;
    } cases[] = {{"", "请输入检索关键字"}, {"  ", "请输入检索关键字"}, {"zzz", "暂无该城市"},
                 {"osa", "大阪  Osaka"}, {"CHENG", "成都  Chengdu"}, {"所有", "所有到达城市"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        search(picker, c.text);
        EXPECT_EQ(firstResult(picker), c.first);
    }
    // Choosing the all-arrivals result reports the word for all.
    ASSERT_TRUE(d().selectRow(picker->searchTableView(), 0, 0)) << d().lastError();
    d().settle();
    EXPECT_EQ(top(), home);
    EXPECT_EQ(home->arrivalName(), "所有");

    // Departures search names only.
    picker = openPicker("startCity");
    ASSERT_TRUE(d().tap(picker->searchBar()->searchField())) << d().lastError();
    // 上海 is among the departures, so "s" would find it as Shanghai if English names were searched
    // here.
    search(picker, "s");
    EXPECT_EQ(firstResult(picker), "暂无该城市") << "English names are not searched on the departure side";
    search(picker, "北");
    EXPECT_EQ(firstResult(picker), "北京");
}

TEST_F(SpecialScreens, AnotherDepartureHasNoSearchNorIndexAndBringsItsRows) {
    auto home = openHome();
    auto picker = openPicker("startCity");
    // The departure list shows its index with only two letters; the lower limit of four tested
    // below is for arrivals.
    EXPECT_EQ(picker->listTableView()->sectionIndexTitles(), (std::vector<std::string>{"B", "S"}));
    ASSERT_TRUE(d().selectRow("北京")) << d().lastError();
    d().settle();
    EXPECT_EQ(home->departureName(), "北京");
    EXPECT_EQ(codesShown(*home), (std::vector<std::string>{"PEK-CAN", "PEK-SZX"}));
    picker = openPicker("endCity");
    // It is the view around the search bar that gets hidden, so the superview is asked and not the
    // bar itself.
    EXPECT_TRUE(picker->searchBar()->superview()->isHidden());
    EXPECT_TRUE(picker->listTableView()->sectionIndexTitles().empty()) << "fewer than four letters";
    // Section 1 is the theme section. It stays in place without a theme, so the letter sections
    // still start at 2.
    EXPECT_EQ(picker->listTableView()->numberOfRowsInSection(1), 1) << "no theme: one empty row";
    ASSERT_TRUE(d().back());
    d().settle();

    // The departure picker opens at the last choice, ticked; one the list no longer has is
    // reported.
    picker = openPicker("startCity");
    // 北京 is the first row under B, the first letter, hence section 0 and row 0.
    auto chosen = picker->listTableView()->cellForRow({0, 0});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->textLabel()->text(), "北京");
    EXPECT_TRUE(chosen->accessoryView()) << "the last choice is ticked";
    ASSERT_TRUE(d().back());
    d().settle();
    // The list has sections 0 and 1 only, so no tap could produce section 5; the remembered path
    // is planted directly. The picker still has to open, and the report comes as an alert.
    home->textFromeIndex("北京", false, {5, 0});
    openPicker("startCity");
    EXPECT_EQ(takeAlert(), "index path beyond the list");
}

// A long departure list opens scrolled so that the last choice stands in its middle.
TEST_F(SpecialScreens, DeparturePickerOpensAtTheLastChoice) {
    // Twenty departures make the list longer than the screen, so that opening it at a choice needs
    // scrolling.
    const std::vector<std::array<const char*, 3>> cities = {
        {"PEK", "北京", "Beijing"},   {"CTU", "成都", "Chengdu"},   {"CKG", "重庆", "Chongqing"},
        {"DLC", "大连", "Dalian"},    {"FOC", "福州", "Fuzhou"},    {"CAN", "广州", "Guangzhou"},
        {"HGH", "杭州", "Hangzhou"},  {"HRB", "哈尔滨", "Harbin"},  {"KMG", "昆明", "Kunming"},
        {"LHW", "兰州", "Lanzhou"},   {"NKG", "南京", "Nanjing"},   {"TAO", "青岛", "Qingdao"},
        {"SHA", "上海", "Shanghai"},  {"SZX", "深圳", "Shenzhen"},  {"TSN", "天津", "Tianjin"},
        {"WUH", "武汉", "Wuhan"},     {"XIY", "西安", "Xian"},      {"XMN", "厦门", "Xiamen"},
        {"CGO", "郑州", "Zhengzhou"}, {"URC", "乌鲁木齐", "Urumqi"}};
    json dic = json::object();
    // Each departure gets a single row, to 三亚. The outer json::array keeps that row in a list,
    // because nlohmann reads a braced list of key and value pairs as an object.
    for (const auto& [code, name, english] : cities)
        dic[code] = json::array({{{"oriCityCode", code}, {"oriCityName", name}, {"oriCityEName", english},
                                  {"arrCityCode", "SYX"}, {"arrCityName", "三亚"}, {"arrCityEName", "Sanya"},
                                  {"minPriceDisplay", "￥300"}, {"flightDateBegin", ""}, {"flightDateEnd", ""},
                                  {"isHot", "0"}}});
    sh->failNext(SpecialFareHost::kCityListPath,
                 Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}, {"specialTicketDic", dic}}));
    auto home = openHome();
    auto picker = openPicker("startCity");
    EXPECT_EQ(picker->listTableView()->contentOffset().y, 0) << "no choice yet: the top";
    // Only rows in sight can be found, so the list is moved in strokes of 150 points. The limit of
    // ten strokes ends the loop if the city never appears, and selectRow then reports it.
    for (int stroke = 0; stroke < 10 && !d().find("南京"); ++stroke)
        ASSERT_TRUE(d().scroll(picker->listTableView(), 150)) << d().lastError();
    ASSERT_TRUE(d().selectRow("南京")) << d().lastError();
    d().settle();
    ASSERT_EQ(home->departureName(), "南京");

    picker = openPicker("startCity");
    auto table = picker->listTableView();
    std::optional<ui::IndexPath> at;
    // Only visible rows are searched, so a choice that lies outside the view leaves the path empty
    // and fails the test.
    for (const auto& ip : table->indexPathsForVisibleRows())
        if (table->cellForRow(ip)->textLabel()->text() == "南京") at = ip;
    ASSERT_TRUE(at) << "the last choice is in sight";
    EXPECT_TRUE(table->cellForRow(*at)->accessoryView()) << "and ticked";
    const ui::Rect row = table->rectForRow(*at);
    // rectForRow answers in content coordinates, so the scroll offset is added to half the visible
    // height to get the middle in the same terms.
    const double middle = table->contentOffset().y + table->bounds().height() / 2;
    EXPECT_GT(table->contentOffset().y, 0);
    // One row height either way is allowed, as the list need not put the row exactly on the
    // middle. The check of the offset above makes sure that the list has really scrolled.
    EXPECT_NEAR(row.origin.y + row.height() / 2, middle, row.height()) << "about the middle of the list";
}

// City rows read in the 15-point system font, dark grey (68), and highlight in grey 217.
TEST_F(SpecialScreens, CityRowsReadDarkGrey) {
    openHome();
    auto picker = openPicker("endCity");
    auto cell = picker->listTableView()->cellForRow({2, 0});
    ASSERT_TRUE(cell);
    // Only the start of the text is compared, because the English name follows the Chinese one in
    // the same label.
    EXPECT_EQ(cell->textLabel()->text().rfind("长沙", 0), 0u);
    EXPECT_EQ(cell->textLabel()->font(), ui::Font::system(15));
    EXPECT_EQ(cell->textLabel()->textColor(), ui::Color::rgb(68, 68, 68));
    ASSERT_TRUE(cell->selectedBackgroundView());
    EXPECT_EQ(cell->selectedBackgroundView()->backgroundColor(), ui::Color::rgb(217, 217, 217));
}

// The city rows draw thin lines: over the first row of a section, indented under the others
// but the last of the section, across under the very last row; the letter index stands on a
// clear background.
TEST_F(SpecialScreens, CityRowsDrawTheirLines) {
    auto home = openHome();
    auto picker = openPicker("endCity");
    auto table = picker->listTableView();
    EXPECT_EQ(table->sectionIndexBackgroundColor(), ui::Color::clear());
    // Section 2 holds the C cities: 长沙, 成都, 重庆.
    ASSERT_EQ(table->numberOfRowsInSection(2), 3);
    EXPECT_EQ(linesShown(table->cellForRow({2, 0})), "top inset ");
    EXPECT_EQ(linesShown(table->cellForRow({2, 1})), "inset ");
    // 重庆 ends its section but not the whole list, so it has neither the indented line nor the full
    // one.
    EXPECT_EQ(linesShown(table->cellForRow({2, 2})), "");

    // The distance is meant to exceed the list, which brings its last row into view; linesShown
    // sees visible views only.
    ASSERT_TRUE(d().scroll(table, 2000));
    const int last = table->numberOfSections() - 1;
    const int rows = table->numberOfRowsInSection(last);
    // A section of a single row is first and last at once, so that row has the line above it and
    // the full line below.
    EXPECT_EQ(linesShown(table->cellForRow({last, rows - 1})), rows == 1 ? "top full " : "full ");

    // A highlighted row hides the line of the row above on the phone; a choice shows it again.
    ASSERT_TRUE(d().scroll(table, -2000));
    auto above = table->cellForRow({2, 0});
    ASSERT_TRUE(above);
    // Hides the indented line by hand, as a highlight of the row below would, so that the choice
    // has something to restore. The frame is the "inset" one for a height of 44.
    for (const auto& v : above->contentView()->subviews())
        if (v->frame() == ui::Rect(15, 43.5, 305, 0.5)) v->setHidden(true);
    ASSERT_EQ(linesShown(above), "top ");
    // The stand-in draws no highlight, so the choice is made the way the table reports it.
    ASSERT_EQ(table->cellForRow({2, 0}), above);
    // Row 1 is the row directly under the one with the hidden line.
    picker->didSelectRow(*table, {2, 1});
    d().settle();
    EXPECT_EQ(top(), home);
    bool insetShown = false;
    // The picker has been left by now, so linesShown would find none of its views visible; the
    // hidden flag of the line is read instead.
    for (const auto& v : above->contentView()->subviews())
        if (v->frame() == ui::Rect(15, 43.5, 305, 0.5)) insetShown = !v->isHidden();
    EXPECT_TRUE(insetShown);
}

TEST_F(SpecialScreens, CityReplyFailures) {
    // alert is the text the traveller gets, empty where none is expected. noData tells whether the
    // list gives way to the "暂无数据" text, which happens only when the reply is good but has no
    // Shanghai.
    struct Case {
        const char* name;
        Reply reply;
        std::string alert;
        bool noData;
    } cases[] = {
        {"no Shanghai", Reply::json({{"statusCode", "Y"}, {"specialTicketDic", {{"PEK", {{{"oriCityCode", "PEK"}, {"oriCityName", "北京"}}}}}}}), "", true},
        {"not a dictionary", Reply::json(json::array({1})), "加载信息失败", false},
        {"refused", Reply::json({{"statusCode", "N"}, {"statusDescription", "系统维护"}}), "系统维护", false},
        {"dropped", Reply::closeWithoutReply(), "网络连接异常,请稍后再试!", false},
        {"too deep",
         Reply::bytes(lanyu::testing::deepUnder("specialTicketDic", R"("statusCode":"Y")"), "application/json"),
         "网络连接异常,请稍后再试!", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sh->failNext(SpecialFareHost::kCityListPath, c.reply);
        auto home = openHome();
        EXPECT_EQ(takeAlert(), c.alert);
        // The names stay empty in every case: either no cities came, or Shanghai, which the home
        // starts with, is not among them.
        EXPECT_EQ(home->departureName(), "");
        EXPECT_EQ(home->arrivalName(), "");
        EXPECT_EQ(home->listTableView()->isHidden(), c.noData);
        EXPECT_EQ(d().find("暂无数据") != nullptr, c.noData);
        if (c.noData) {
            // A departure with destinations brings the list back.
            openPicker("startCity");
            ASSERT_TRUE(d().selectRow("北京")) << d().lastError();
            d().settle();
            EXPECT_FALSE(home->listTableView()->isHidden());
            EXPECT_FALSE(d().find("暂无数据"));
            // The queued reply holds exactly one row for PEK.
            EXPECT_EQ(home->shownRows().size(), 1u);
        }
        // The city list is asked as the home opens, so each case goes back to the root and opens a
        // new home for its own reply.
        app->nav->popToRoot(false);
        d().settle();
    }
}

TEST_F(SpecialScreens, BannerLinks) {
    const std::string page = url("activity/a.html");
    const std::string day = hostsim::sampleAddDays(hostsim::sampleToday(), 3);
    // Four kinds of banner: a flight query without its day, a page to share, a complete flight
    // query and one without a picture. The last is dropped, so the three that remain keep the page
    // numbers 0 to 2.
    const json ads = {
        {{"adImg", url("p0.png")}, {"adUrl", page + "?gotoApp=true&fromCityThreeCode=SHA&toCityThreeCode=CTU"}},
        {{"adImg", url("p1.png")}, {"adName", "分享"}, {"adUrl", page + "?isShare=true&shareContent=春季特惠"}},
        {{"adImg", url("p2.png")},
         // The keys are read by name, the first field of the query among them.
         {"adUrl", page + "?fromCityThreeCode=SHA&gotoApp=true&toCityThreeCode=CTU&goDate=" + day}},
        {{"adUrl", page + "?no=picture"}}};
    sh->failNext(SpecialFareHost::kBannerPath, Reply::json({{"statusCode", "Y"}, {"advertisementDtos", ads}}));
    auto home = openHome();
    ASSERT_TRUE(d().waitUntil([&] { return home->banner() != nullptr; }));
    auto banner = home->banner();
    EXPECT_EQ(banner->imageNameArr().size(), 3u) << "a banner without a picture is left out";
    // Pages are 320 points wide and each picture has its page number as its tag. The page is
    // scrolled into view before the tap, so page 2 needs an offset of 640.
    auto tapPage = [&](int i) {
        banner->imageSV()->setContentOffset({i * 320.0, 0});
        ASSERT_TRUE(d().tap(banner->imageSV()->viewWithTag(i))) << d().lastError();
        d().settle();
    };
    tapPage(0);
    EXPECT_EQ(top(), home) << "a flight-query link without its day does nothing";
    tapPage(1);
    auto web = topAs<CommonWebViewController>();
    ASSERT_TRUE(web);
    EXPECT_TRUE(web->isShare());
    EXPECT_FALSE(web->isAct());
    // The shared text stays percent-encoded: four characters of three UTF-8 bytes each make twelve
    // escapes. The title comes from adName, not from the link.
    EXPECT_EQ(web->shareContent(), std::optional<std::string>("%E6%98%A5%E5%AD%A3%E7%89%B9%E6%83%A0"));
    EXPECT_EQ(web->title(), "分享");
    ASSERT_TRUE(d().back());
    d().settle();
    tapPage(2);
    // The link pushes a whole tab bar onto the navigation stack, and the flight query is its first
    // tab.
    auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(app->nav->topViewController());
    ASSERT_TRUE(tabs) << d().dump();
    auto query = std::dynamic_pointer_cast<FlightQueryViewController>(tabs->viewControllers().front());
    ASSERT_TRUE(query);
    EXPECT_TRUE(query->isJumpMode());
    EXPECT_EQ(query->jumpParamDict()["FromCityForJump"], "SHA");
    // The day from goDate arrives unchanged, three days after the sample's today.
    EXPECT_EQ(query->jumpParamDict()["GoDateForJump"], day);
    ASSERT_TRUE(d().findById("navigationBack"));
    EXPECT_EQ(d().findById("navigationBack")->frame().size, (ui::Size{12, 20}));
    ASSERT_TRUE(d().tap(d().findById("navigationBack"))) << d().lastError();
    d().settle();
    EXPECT_EQ(app->nav->viewControllers().size(), 1u) << "back from the flight tabs goes to the root";
}

TEST_F(SpecialScreens, TicketsBySpanOfWeeks) {
    openHome();
    auto detail = openTickets("成都");
    EXPECT_EQ(detail->title(), "上海 → 成都");
    EXPECT_EQ(lastRange(), "89") << "it opens on four weeks and more";
    EXPECT_EQ(detail->rButton()->currentTitle(), "4周以上");
    // Stops the test here on an empty list, because front() below needs at least one ticket.
    ASSERT_FALSE(detail->allListArray().empty());
    const auto& first = detail->allListArray().front();
    EXPECT_EQ(first.departureCityCode, "SHA");
    EXPECT_FALSE(first.minCabinName.empty()) << "the fare class is deciphered";
    EXPECT_EQ(first.minCabinPriceDisplay.rfind(hostsim::sampleMoney("0").symbol, 0), 0u)
        << "the currency text, then the deciphered price";
    EXPECT_GT(first.minCabinPrice, 0);
    // The ticket rows' lines lie under the 55-point rows, below the arrival time and airport.
    auto tickets = detail->listTableView();
    const int rows = tickets->numberOfRowsInSection(0);
    // With a single row the first would also be the last and would have the full line instead of
    // the indented one.
    ASSERT_GE(rows, 2);
    EXPECT_EQ(linesShown(tickets->cellForRow({0, 0}), 55), "inset ");
    ASSERT_TRUE(d().scroll(tickets, 5000));
    EXPECT_EQ(linesShown(tickets->cellForRow({0, rows - 1}), 55), "full ");
    ASSERT_TRUE(d().scroll(tickets, -5000));

    // Opening and closing the week list asks nothing.
    const auto asked = host.requestsTo(SpecialFareHost::kTicketListPath).size();
    ASSERT_TRUE(d().tap(detail->rButton()));
    d().settle();
    ASSERT_TRUE(detail->dropDown());
    EXPECT_EQ(detail->dropDown()->frame().height(), SpecialDetaileViewController::kDropDownHeight);
    // Thin lines between the weeks, a thicker and darker one closing the list under the fifth.
    auto weeks = detail->dropDown()->table();
    ASSERT_EQ(weeks->numberOfRowsInSection(0), 5);
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        auto cell = std::dynamic_pointer_cast<SpecialDetaileListCell>(weeks->cellForRow({0, row}));
        ASSERT_TRUE(cell);
        const auto shown = d().visibleViews();
        EXPECT_NE(std::find(shown.begin(), shown.end(), cell->line), shown.end());
        const ui::Rect f = cell->line->frame();
        // Origin and height add up to 35 for both kinds of line: a thin one of 0.5 starts at 34.5,
        // while the thicker one starts higher up and ends at the same place.
        EXPECT_EQ(f.origin.y + f.height(), 35) << "at the foot of the row";
        EXPECT_EQ(f.width(), 320);
        if (row < 4) {
            EXPECT_EQ(f.height(), 0.5);
            EXPECT_EQ(cell->line->backgroundColor(), ui::Color::rgb(200, 199, 204));
        } else {
            EXPECT_GT(f.height(), 0.5);
            EXPECT_EQ(cell->line->backgroundColor(), ui::Color::rgb(150, 150, 156));
        }
    }
    // The same button closes the list again, after which the screen no longer holds a dropDown.
    ASSERT_TRUE(d().tap(detail->rButton()));
    d().settle();
    EXPECT_FALSE(detail->dropDown());
    EXPECT_EQ(host.requestsTo(SpecialFareHost::kTicketListPath).size(), asked);

    // A week asks for the number of days up to its end: 第1周 sends 7 and 第4周 sends 28, whereas four
    // weeks and more sends 89.
    chooseSpan(detail, "第1周");
    waitIdle();
    EXPECT_EQ(lastRange(), "7");
    EXPECT_EQ(detail->rButton()->currentTitle(), "第1周");
    EXPECT_EQ(detail->selectDateIndex(), 0);
    // This page text has a blank in front only, unlike that of the arrival choice, which also ends
    // in one.
    EXPECT_EQ(lastCustomEvent().page, " /Special_Time");
    EXPECT_EQ(lastCustomEvent().properties["Special_Time"], "7");
    chooseSpan(detail, "第4周");
    waitIdle();
    EXPECT_EQ(lastRange(), "28");

    // A reply without a status keeps the list as it was.
    const auto shown = detail->allListArray().size();
    // The ticket list in this reply is empty, so a screen that took it without looking for a
    // status would lose the tickets it shows.
    sh->failNext(SpecialFareHost::kTicketListPath, Reply::json({{"specialPassengerTicketList", json::array()}}));
    chooseSpan(detail, "第2周");
    waitIdle();
    EXPECT_EQ(d().folded(takeAlert()), "网络连接失败，请重新尝试连接！");
    EXPECT_EQ(detail->allListArray().size(), shown);
    EXPECT_FALSE(detail->listTableView()->isHidden());
}

TEST_F(SpecialScreens, NoTicketPanelAndItsLink) {
    openHome();
    // This arrival is served from PVG only, and the host has no tickets to show for it.
    auto detail = openTickets("西双版纳");
    EXPECT_FALSE(detail->noTicketView()->isHidden());
    EXPECT_TRUE(detail->listTableView()->isHidden());
    auto message = d().first<RichTextLabel>();
    ASSERT_TRUE(message);
    // Where the link's passage lies on the message.
    std::optional<ui::Point> at;
    // Tries a grid of 100 points across and 40 down, 3 apart, and stops at the first one on the
    // link. For i = 250 the point is x = 1 + 50 * 3 = 151 and y = 2 + 2 * 3 = 8.
    for (int i = 0; !at && i < 4000; ++i) {
        const ui::Point p{1.0 + (i % 100) * 3, 2.0 + (i / 100) * 3};
        if (message->linkAt(p) == SpecialDetaileViewController::kLinkMarker) at = p;
    }
    ASSERT_TRUE(at);
    ASSERT_TRUE(d().tapAt(message, *at)) << d().lastError();
    d().settle();
    auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(app->nav->topViewController());
    ASSERT_TRUE(tabs) << d().dump();
    auto query = std::dynamic_pointer_cast<FlightQueryViewController>(tabs->viewControllers().front());
    ASSERT_TRUE(query);
    // The query gets the airport of the chosen row, PVG, and not SHA, though both belong to 上海.
    EXPECT_EQ(query->jumpParamDict()["FromCityForJump"], "PVG");
    EXPECT_EQ(query->jumpParamDict()["ToCityForJump"], "JHG");
    EXPECT_EQ(tabs->viewControllers().size(), 4u);
    ASSERT_TRUE(d().findById("navigationBack"));
    EXPECT_EQ(d().findById("navigationBack")->frame().size, (ui::Size{12, 20}));
}

// Spans answered out of order: the list is the span asked last. (The loading indicator covers
// the week list while a span loads, so the second span is asked the way the list asks it.)
TEST_F(SpecialScreens, TheLaterSpanWins) {
    openHome();
    auto detail = openTickets("长沙");
    const std::string eighthDay = hostsim::sampleAddDays(hostsim::sampleToday(), 8);
    // The hold is set before the span is asked, so its answer cannot slip through first.
    sh->holdSpan("7");
    detail->getSpecialDataWithDateRange("7");
    // Waits until the host has received the first request, so that the order of the two is certain
    // before the second is asked.
    ASSERT_TRUE(d().waitUntil([&] { return lastRange() == "7"; }));
    detail->getSpecialDataWithDateRange("14");
    ASSERT_TRUE(d().waitUntil([&] {
        return !detail->allListArray().empty() && detail->allListArray().front().flightDateLocal >= eighthDay;
    }));
    // The answer to the earlier span arrives only now, after the later one was asked, and must not
    // replace the list.
    sh->releaseSpan("7");
    waitIdle();
    // One request for "89" when the screen opened, then "7" and "14"; the late answer sets off no
    // further request.
    ASSERT_EQ(host.requestsTo(SpecialFareHost::kTicketListPath).size(), 3u);
    ASSERT_FALSE(detail->allListArray().empty());
    for (const auto& t : detail->allListArray())
        EXPECT_GE(t.flightDateLocal, eighthDay) << "a first-week ticket came back";
}

// Before version 7 the title's arrow stands after two blanks.
TEST_F(SpecialScreens, TitleArrowBeforeVersionSeven) {
    // The version is set before any screen opens, so the title is made under it.
    ui::Device::setSystemVersion("6.1");
    openHome();
    auto detail = openTickets("成都");
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->title(), "上海  → 成都");
}

// In English the title names the two codes; a screen left before its tickets came takes no
// notice of them.
TEST_F(SpecialScreens, EnglishTitleAndALateAnswer) {
    InternationalUtil::setUserlanguage("en");
    auto home = openHome();
    // Opening the tickets asks for "89" at once, so the hold has to be in place before the row is
    // chosen.
    sh->holdSpan("89");
    // The row is chosen directly and not through openTickets, which waits for the requests to
    // finish, while this answer is held until the screen has been left.
    ASSERT_TRUE(d().selectRow("Osaka")) << d().lastError();
    ASSERT_TRUE(d().waitUntil([&] { return lastRange() == "89"; }));
    // Held weakly, so that the test itself does not keep the screen alive. After the late answer
    // the pointer must have expired, which shows that the finished request does not keep the
    // screen either.
    std::weak_ptr<SpecialDetaileViewController> detail = topAs<SpecialDetaileViewController>();
    ASSERT_TRUE(detail.lock());
    EXPECT_EQ(detail.lock()->title(), "SHA → OSA");
    ASSERT_TRUE(d().back()) << d().lastError();
    d().settle();
    sh->releaseSpan("89");
    waitIdle();
    EXPECT_TRUE(detail.expired());
    EXPECT_EQ(top(), home);
}

// The cities read in the interface language: the departure and the rows, which open their tickets.
TEST_F(SpecialScreens, CitiesReadInTheInterfaceLanguage) {
    // 上海 is written alike in Japanese and in both Chinese scripts, so 重庆 is the telling city: its
    // simplified form must not appear in any of the three languages.
    const struct {
        const char* language;
        const char* shanghai;
        const char* chongqing;
    } cases[] = {{"en", "Shanghai", "Chongqing"}, {"ja", "上海", "重慶"}, {"zh-Hant", "上海", "重慶"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The language is set before the home opens, and each pass opens a new one to have its
        // texts made afresh.
        InternationalUtil::setUserlanguage(c.language);
        auto home = openHome();
        EXPECT_EQ(home->departureName(), c.shanghai);
        EXPECT_FALSE(d().find("重庆")) << d().dump();
        ASSERT_TRUE(openTickets(c.chongqing)) << "the row opens its tickets";
        // Two steps back, from the tickets to the home and from there to where openHome started.
        ASSERT_TRUE(d().back()) << d().lastError();
        d().settle();
        ASSERT_TRUE(d().back()) << d().lastError();
        waitIdle();
    }
}

TEST_F(SpecialScreens, BookingThroughTheLoginGate) {
    openHome();
    auto detail = openTickets("成都");
    ASSERT_TRUE(d().selectRow(detail->listTableView(), 0, 0)) << d().lastError();
    d().advance(0.2);
    waitIdle();
    // The flight is asked for before the login appears, so its request can already be read while
    // the login screen is on top.
    ASSERT_TRUE(topAs<LoginViewController>()) << d().dump();
    const auto sent = host.requestsTo(hostsim::BookingHost::kSpecialFlightPath).back();
    EXPECT_EQ(sent.field("specialType"), "0");
    EXPECT_EQ(sent.field("flightType"), "0");
    EXPECT_EQ(sent.field("flightTime"), "");
    // Logging in is enough to go on to the order screen; the ticket is not tapped a second time.
    login();
    waitIdle();
    auto fillIn = topAs<OrderInfoViewController>();
    ASSERT_TRUE(fillIn) << d().dump();
    EXPECT_EQ(fillIn->ticketSource(), 1);
    EXPECT_TRUE(fillIn->isSpecialTicket());
    EXPECT_TRUE(fillIn->jumpFromLoginView());
    ASSERT_TRUE(fillIn->orderInfo());
    const auto& flight = fillIn->orderInfo()->fromFlight;
    // Both pointers are checked before the cabin is read. The chosen cabin must be the one the
    // ticket names as its lowest fare.
    ASSERT_TRUE(flight && flight->chooseCabin);
    EXPECT_EQ(flight->chooseCabin->cabinName, flight->minCabinName);
    EXPECT_EQ(flight->toCityThreeCode, "CTU");
}

TEST_F(SpecialScreens, FlightsThatCannotBeBooked) {
    // change gets the host's usual answer and returns the one to send, so a case alters only the
    // fields it is about; "refused" replaces the whole answer.
    struct Case {
        const char* name;
        std::function<json(json)> change; // of the host's answer
        std::string alert;
    } cases[] = {
        {"no fare class", [&](json r) {
             // Reply fields are enciphered under the shortened second half of the pair, so the
             // altered field is written the same way for the app to decipher it.
             r["flightQueryBean"]["minCabinName"] = fs->cipher().encryptField("", hostsim::HostCipher::shorten(fs->pair().second));
             // Ruling out a sale-out here means that the alert can come only from the fare class.
             r["flightQueryBean"]["saleOut"] = "false";
             return r;
         }, "该航班已售完"},
        {"sold out", [](json r) { r["flightQueryBean"]["saleOut"] = "true"; return r; }, "该航班已售完"},
        {"refused", [](json) { return json{{"statusCode", "N"}, {"statusDescription", "该特价航班已售完"}}; }, "该特价航班已售完"},
    };
    // Already logged in, so the login screen cannot come between the tap and the alert.
    User::sharedInstance()->setIsLoggedIn(true);
    openHome();
    auto detail = openTickets("成都");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto booking = bh;
        // The route is replaced in each pass. The handler keeps its own copies of booking and
        // change, since it is called later, when the request comes in.
        host.route(hostsim::BookingHost::kSpecialFlightPath, [booking, change = c.change](const hostsim::Request& r) {
            return Reply::json(change(json::parse(booking->specialFlight(r).body)));
        });
        ASSERT_TRUE(d().selectRow(detail->listTableView(), 0, 0)) << d().lastError();
        d().advance(0.2);
        waitIdle();
        EXPECT_EQ(takeAlert(), c.alert);
        // The ticket screen must still be on top, also because the next case taps the same row of
        // it.
        EXPECT_EQ(top(), detail);
    }
}
} // namespace

namespace {
// A long list of departures reaches the home without a copy of its own: the bytes its opening
// asks stay within what reading the reply, its text and the rows shown ask (the whole list copied
// once more, before).
TEST_F(SpecialScreens, ALongCityListIsKeptWithoutACopy) {
    json dic = json::object();
    // 300 departures of 40 rows make 12,000 rows, so that one more copy of the list would weigh
    // clearly in the bytes counted. City 0 is SHA, which the home starts with; the others run from
    // Q101 to Q399.
    for (int city = 0; city < 300; ++city) {
        const std::string code = city == 0 ? "SHA" : "Q" + std::to_string(100 + city);
        json rows = json::array();
        for (int row = 0; row < 40; ++row)
            rows.push_back({{"oriCityCode", code}, {"oriCityName", "城市" + code}, {"oriCityEName", "City " + code},
                            {"arrCityCode", "A" + std::to_string(row)}, {"arrCityName", "到达" + std::to_string(row)},
                            {"arrCityEName", "Arrival " + std::to_string(row)}, {"price", 300 + row}});
        dic[code] = std::move(rows);
    }
    const std::string body = json{{"statusCode", "Y"}, {"specialTicketDic", std::move(dic)}}.dump();
    // Parsing the same text once gives the yardstick, so the limit follows the size of the reply
    // and not a fixed number of bytes.
    const std::size_t parsing = lanyu::testing::heapAskedBy([&] { const json parsed = json::parse(body); });
    // The body is already text at this point, so building the JSON does not count towards the
    // bytes measured for the opening.
    sh->failNext(SpecialFareHost::kCityListPath, Reply::bytes(body, "application/json"));
    std::shared_ptr<SpecialViewController> home;
    const std::size_t asked = lanyu::testing::heapAskedBy([&] { home = openHome(); });
    EXPECT_EQ(home->shownRows().size(), 40u) << "Shanghai's destinations";
    // Opening may ask for less than 2.4 times what one parse asks: if the parse took 10 MB, the
    // limit would be 24 MB.
    EXPECT_LT(static_cast<double>(asked), 2.4 * static_cast<double>(parsing)) << asked << " bytes asked, " << parsing
                                                                              << " to read the reply";
}
} // namespace
