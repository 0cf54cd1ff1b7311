// The city picker (tabs, sections, index, history, search, the current-location row) and the
// airport picker, driven as a person would.
#include <algorithm>
#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

#include "classes/account/User.h"
#include "classes/common/controls/CustomSearchBar.h"
#include "classes/refdata/location/LocationNetwork.h"
#include "classes/refdata/pickers/AirPortSelectViewController.h"
#include "classes/refdata/pickers/CityHistory.h"
#include "classes/refdata/pickers/CitySelectViewController.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "classes/shell/CircleViewBoard.h"
#include "hostsim/sample/RouteNetwork.h"
#include "platform/device/LocationSimulator.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/kit/OperationQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "tests/support/Gate.h"
#include "tests/support/Growth.h"
#include "tests/support/HeapAsked.h"
#include "tests/support/ScreenHost.h"
#include "tests/classes/refdata/routes/RefdataTestSupport.h"

namespace {

using lanyu::testing::ScreenHost;

// Drives both pickers through ScreenHost's driver, or by calling their search directly, and checks
// the rows, results and delegate calls that follow. The CityPicker fixture configures a controller
// fully, pushes it and lets the transition settle on a manual clock; a choice of a different city
// then ends up in Chosen. Where a reply must come late, a gate holds the host's answer until the
// screen is gone or its view unloaded. The cost tests build the same kind of input at n and 4n
// entries and compare heap requested or measured growth, with the preparation kept outside the
// measured part.
std::string labelText(const std::shared_ptr<ui::View>& v) {
    for (const auto& sub : v->subviews())
        if (auto l = std::dynamic_pointer_cast<ui::Label>(sub)) return l->text();
    return {};
}

// The int is the side the picker was opened for, so a pair such as SHA and 1 shows both which city
// was reported and for which end of the trip. An empty vector means that nothing was reported.
struct Chosen : CitySelectViewControllerDelegate {
    std::vector<std::pair<std::string, int>> calls;
    void cityDidSelected(const DestCity& city, int type) override { calls.emplace_back(city.threeCode, type); }
};

// A departure directory with 14 domestic cities (2 of them hot) and 2 abroad.
CityDirectory departures() {
    CityDirectory d;
    const char* names[][3] = {{"北京", "Beijing", "PEK"}, {"上海", "Shanghai", "SHA"}, {"广州", "Guangzhou", "CAN"},
                              {"深圳", "Shenzhen", "SZX"}, {"成都", "Chengdu", "CTU"}, {"重庆", "Chongqing", "CKG"},
                              {"昆明", "Kunming", "KMG"}, {"西安", "Xian", "XIY"}, {"杭州", "Hangzhou", "HGH"},
                              {"南京", "Nanjing", "NKG"}, {"武汉", "Wuhan", "WUH"}, {"长沙", "Changsha", "CSX"},
                              {"厦门", "Xiamen", "XMN"}, {"拉萨", "Lhasa", "LXA"}};
    for (auto& n : names) {
        DestCity c(n[0], n[1], n[2], std::string(1, n[1][0]));
        c.areaName = "GN";
        d.domestic[std::string(1, n[1][0])].push_back(c);
    }
    // Both hot cities also stay under their letters, which gives the search a repeat to drop.
    // Index 0 under S is Shanghai because it is listed before Shenzhen.
    d.hot = {d.domestic["B"][0], d.domestic["S"][0]};
    DestCity hk("香港", "HongKong", "HKG", "XG"), tokyo("东京", "Tokyo", "TYO", "DJ");
    hk.areaName = tokyo.areaName = "GJ";
    d.international["港澳台"] = {hk};
    d.international["日韩"] = {tokyo};
    return d;
}

class CityPicker : public refdatatest::HostTest {
protected:
    // Tag 1 opens the departure side and tag 2 the arrival side. Everything is set before the
    // push, as the layout shown depends on the tag and on which halves of the directory are
    // filled.
    std::shared_ptr<CitySelectViewController> open(int tag, std::optional<CityDirectory> dir,
                                                   std::optional<DestCity> from = std::nullopt,
                                                   std::optional<DestCity> to = std::nullopt) {
        auto picker = std::make_shared<CitySelectViewController>();
        picker->setDelegate(chosen);
        picker->setToOrFromTag(tag);
        picker->setSelectedFromCity(from);
        picker->setSelectedToCity(to);
        picker->setCitysDict(std::move(dir));
        screens.nav->push(picker, true);
        screens.driver.settle();
        return picker;
    }
    // Clears first, so each key stands alone and not behind the last one; empty text therefore
    // just clears. A failed ASSERT here leaves only this helper, and the calling test goes on.
    void search(CitySelectViewController& p, const std::string& text) {
        auto bar = p.curSearchBar();
        ASSERT_TRUE(screens.driver.clearText(bar)) << screens.driver.lastError();
        if (!text.empty()) {
            ASSERT_TRUE(screens.driver.type(bar, text)) << screens.driver.lastError();
        }
    }
    std::string rowText(ui::TableView& t, int section, int row) {
        auto cell = t.cellForRow({section, row});
        return cell ? cell->textLabel()->text() : std::string("<none>");
    }

    // The reverse-geocoding replies (Shanghai) wait at the gate until the test opens it, or
    // until it ends, so that a failed test still lets the host stop.
    std::shared_ptr<lanyu::testing::Gate> holdGeocoding() {
        geocoding_ = std::make_shared<lanyu::testing::Gate>();
        // The handler holds its own reference to the gate, so it does not depend on the fixture's
        // member while it waits in pass().
        host.route(LocationNetwork::kReversePath, [gate = geocoding_](const hostsim::Request&) {
            gate->pass();
            return hostsim::Reply::json({{"status", 0}, {"result", {{"addressComponent", {{"city", "上海市"}}}}}});
        });
        return geocoding_;
    }
    void TearDown() override {
        if (geocoding_) geocoding_->openAll();
        HostTest::TearDown();
    }

    // Declared before screens: members are built in this order and destroyed in reverse, so the
    // manual clock is in place for the whole life of the screen host.
    foundation::ScopedManualClock clock; // transitions settle on it, not on real time
    ScreenHost screens;
    std::shared_ptr<Chosen> chosen = std::make_shared<Chosen>();

private:
    std::shared_ptr<lanyu::testing::Gate> geocoding_;
};

TEST_F(CityPicker, TabsSectionsHistoryAndIndex) {
    device::LocationSimulator::setServicesEnabled(false);
    DestCity recent("成都", "Chengdu", "CTU", "C");
    recent.areaName = "GN";
    CityHistory::record(recent, CityHistory::Side::From);
    auto p = open(1, departures());
    EXPECT_FALSE(p->segmentedView()->isHidden());
    EXPECT_EQ(p->currentCityKeys().front(), "历史");
    EXPECT_EQ(p->currentCityKeys()[1], "热门");
    // 1 history + 2 hot + 14 by letter: more than 15, so the index shows every key.
    EXPECT_EQ(p->cityTableView()->sectionIndexTitles(), p->currentCityKeys());
    EXPECT_EQ(p->cityTableView()->sectionIndexBackgroundColor(), ui::Color::clear());
    EXPECT_EQ(labelText(p->viewForHeader(*p->cityTableView(), 0)), "历史记录");
    for (const auto& sub : p->viewForHeader(*p->cityTableView(), 0)->subviews())
        if (auto l = std::dynamic_pointer_cast<ui::Label>(sub)) {
            EXPECT_EQ(l->textColor(), ui::Color::darkGray());
        }
    EXPECT_EQ(rowText(*p->cityTableView(), 0, 0), "成都 Chengdu");

    p->selectWithButtonIndex(1); // abroad: 2 cities, no GJ history, no index
    // The areas come out in key order: departures() adds 港澳台 first, yet 日韩 leads.
    EXPECT_EQ(p->currentCityKeys(), (std::vector<std::string>{"日韩", "港澳台"}));
    EXPECT_TRUE(p->cityTableView()->sectionIndexTitles().empty());
    // The cached header of section 0 now shows the first area.
    EXPECT_EQ(labelText(p->viewForHeader(*p->cityTableView(), 0)), "日韩");
}

TEST_F(CityPicker, ArrivalLayoutsAndOneSidedDirectories) {
    CityDirectory home = departures();
    home.international.clear();
    auto p = open(2, home, DestCity("北京", "Beijing", "PEK", "B"));
    // With cities at home only, arrivals get neither search bar nor tabs, so the table starts at
    // the very top. With cities abroad only, checked further down, the search bar stays, the area
    // is 1 from the start and the table begins 44 lower.
    EXPECT_TRUE(p->searchView()->isHidden());
    EXPECT_TRUE(p->segmentedView()->isHidden());
    EXPECT_EQ(p->cityTableView()->frame().origin.y, 0);
    EXPECT_EQ(p->currentCityKeys().front(), "热门"); // no history for arrivals
    EXPECT_FALSE(p->cityTableView()->tableHeaderView());

    CityDirectory abroad;
    abroad.international = departures().international;
    auto q = open(2, abroad, DestCity("上海", "Shanghai", "SHA", "S"));
    EXPECT_FALSE(q->searchView()->isHidden());
    EXPECT_EQ(q->cityAreaValue(), 1);
    EXPECT_EQ(q->cityTableView()->frame().origin.y, 44);
}

TEST_F(CityPicker, ChoosingReportsOnlyADifferentCity) {
    auto beijing = departures().hot[0];
    auto p = open(1, departures(), beijing);
    screens.driver.selectRow(p->cityTableView(), 0, 0); // hot Beijing, already chosen
    screens.driver.settle();
    EXPECT_TRUE(chosen->calls.empty());
    // Picking the city already chosen still closes the picker; it just isn't reported.
    EXPECT_NE(screens.nav->topViewController(), p);

    auto q = open(1, departures(), beijing);
    // Row 1 of section 0 is Shanghai only while the hot list comes first, so the pick of Beijing
    // above must not have put a history section in front.
    screens.driver.selectRow(q->cityTableView(), 0, 1); // hot Shanghai
    screens.driver.settle();
    EXPECT_EQ(chosen->calls, (std::vector<std::pair<std::string, int>>{{"SHA", 1}}));
}

TEST_F(CityPicker, SearchByNameOrEnglishName) {
    device::LocationSimulator::setServicesEnabled(false);
    auto p = open(1, departures());
    // Case is ignored and the key may stand anywhere in the English name, as in Changsha. Sorting
    // by initials puts C before S, and within S Shanghai stays ahead of Shenzhen because it was
    // met first.
    search(*p, "SH");
    EXPECT_TRUE(p->searchMode());
    EXPECT_TRUE(p->cityTableView()->isHidden());
    std::vector<std::string> found;
    for (const auto& c : p->searchCityArray()) found.push_back(c->threeCode);
    // Changsha matches too; the hot twin of Shanghai is listed once.
    EXPECT_EQ(found, (std::vector<std::string>{"CSX", "SHA", "SZX"}));

    search(*p, "ongk"); // any part of the English name, abroad too
    ASSERT_EQ(p->searchCityArray().size(), 1u);
    EXPECT_EQ(p->searchCityArray()[0]->threeCode, "HKG");
    // PEK is Beijing's code and part of no name. The table then shows one message row, so row 0
    // exists even without results; a key of blanks gets a different message, as it counts as no
    // key.
    search(*p, "PEK"); // codes are not searched
    EXPECT_EQ(rowText(*p->searchTableView(), 0, 0), "暂无该城市");
    search(*p, "   ");
    EXPECT_EQ(rowText(*p->searchTableView(), 0, 0), "请输入检索关键字");

    search(*p, "xi");
    // Xian and Xiamen both match and share the initial X. Row 0 is Xian since departures() lists
    // it earlier.
    screens.driver.selectRow(p->searchTableView(), 0, 0);
    screens.driver.settle();
    EXPECT_EQ(chosen->calls, (std::vector<std::pair<std::string, int>>{{"XIY", 1}}));

    // The choice closed the first picker, so cancelling is tried on a fresh one. It has to undo
    // the whole search mode: the text, the results and which table is shown.
    auto q = open(1, departures());
    search(*q, "bei");
    q->cancelButtonClicked(*q->curSearchBar());
    EXPECT_EQ(q->curSearchBar()->text(), "");
    EXPECT_TRUE(q->searchCityArray().empty());
    EXPECT_FALSE(q->segmentedView()->isHidden());
    EXPECT_FALSE(q->cityTableView()->isHidden());
    EXPECT_TRUE(q->searchTableView()->isHidden());
}

// A search lists each city once, where it was first met (hot list, letters, areas), then
// sorted by initials keeping that order among equals; a city missing its English name or code
// is never taken for another, nor for its own repeat.
TEST_F(CityPicker, SearchListsEachCityOnceWhereFirstMet) {
    device::LocationSimulator::setServicesEnabled(false);
    auto city = [](const char* name, const char* en, const char* code, const char* jx, const char* area = "GN") {
        DestCity c(name, en, code, jx);
        c.areaName = area;
        return c;
    };
    CityDirectory d;
    d.hot = {city("上海", "Shanghai", "SHA", "SH")};
    // The second Shanghai repeats the hot one. The two Sanya entries are alike in every field but
    // have no code, so both must be listed.
    d.domestic["S"] = {city("深圳", "Shenzhen", "SZX", "SZ"), city("上海", "Shanghai", "SHA", "SH"),
                       city("三亚", "Sanya", "", "SY"), city("三亚", "Sanya", "", "SY"), city("汕头", "Shantou", "SWA", "S")};
    d.domestic["C"] = {city("长沙", "Changsha", "CSX", "CS"), city("沙市", "Shashi", "SHS", "SH")};
    // This Shanghai differs from the hot one only in its area and counts as the same city. Swatow
    // has the name and code of Shantou but another English name, so it counts as another.
    d.international["日韩"] = {city("首尔", "Seoul", "SEL", "S", "GJ"), city("上海", "Shanghai", "SHA", "SH", "GJ"),
                               city("汕头", "Swatow", "SWA", "S", "GJ")};
    auto p = open(1, d);
    // For the key s the cities are met in this order: Shanghai from the hot list, Changsha and
    // Shashi under C, Shenzhen, Sanya twice and Shantou under S, then Seoul and Swatow. Sorted by
    // CS, S, SH, SY, SZ, this gives CSX; SWA, SEL, SWA; SHA, SHS; the two empty codes; SZX.
    struct Case {
        const char* key;
        std::vector<std::string> found;
    } cases[] = {
        {"s", {"CSX", "SWA", "SEL", "SWA", "SHA", "SHS", "", "", "SZX"}},
        {"sha", {"CSX", "SWA", "SHA", "SHS"}},
        {"an", {"CSX", "SWA", "SHA", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        search(*p, c.key);
        std::vector<std::string> found;
        for (const auto& city : p->searchCityArray()) found.push_back(city->threeCode);
        EXPECT_EQ(found, c.found);
    }
}

TEST_F(CityPicker, SearchReadsACityListedManyTimesOnce) {
    device::LocationSimulator::setServicesEnabled(false);
    // The name is made so long that one lower-cased copy of it per listing would stand out clearly
    // in the bytes asked for.
    const std::string longName(65536, 'e');
    const CityRef far(DestCity("甲", longName, "JJJ", "J"));
    auto asked = [&](std::size_t count) {
        CityDirectory d;
        d.domestic["J"] = CityList(count, far);
        auto p = open(1, d);
        const std::size_t bytes = lanyu::testing::heapAskedBy([&] { search(*p, "e"); });
        EXPECT_EQ(p->searchCityArray().size(), 1u);
        return bytes;
    };
    constexpr std::size_t n = 200;
    const std::size_t small = asked(n), large = asked(4 * n);
    // Per listing, well under one lower-cased copy of the name.
    EXPECT_LT(static_cast<double>(large - std::min(small, large)) / (3 * n), longName.size() / 2.0);
}

TEST_F(CityPicker, CurrentLocationRow) {
    hostsim::installRouteNetwork(host);
    struct Case {
        double lat, lon;
        std::string text;
        bool button;
    } cases[] = {
        {31.2304, 121.4737, "上海市", true},
        {29.6525, 91.1721, "您所在的拉萨市,岚羽航空目前暂无航班起降", false},
        {0.5, 160.0, "获取当前城市失败...", false}, // the geocoder names no city there
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // User is shared across the passes and the first one stores 上海市, so the name is reset
        // before each picker opens.
        User::sharedInstance()->setLocateCityName("");
        device::LocationSimulator::setCoordinate(c.lat, c.lon);
        CityDirectory dir = departures();
        dir.domestic["L"].clear(); // Lhasa is not served here
        auto p = open(1, dir);
        ASSERT_EQ(p->cityTableView()->tableHeaderView(), p->locationView());
        waitFor([&] { return p->cityNameLabel()->text() != "正在定位..."; });
        EXPECT_EQ(p->cityNameLabel()->text(), c.text);
        EXPECT_EQ(!p->locationButton()->isHidden(), c.button);
        if (c.button) {
            EXPECT_EQ(User::sharedInstance()->locateCityName(), "上海市");
            EXPECT_EQ(p->cityNameLabel()->frame().size.width, 180);
            p->locationButtonClick();
            screens.driver.settle();
            // The geocoder says 上海市 while the directory holds 上海, so the row has to match across
            // the ending to report SHA.
            EXPECT_EQ(chosen->calls.back(), (std::pair<std::string, int>{"SHA", 1}));
        }
    }
}

TEST_F(CityPicker, NoLocationRowForArrivalsOrOtherLanguages) {
    auto arrival = open(2, departures(), DestCity("上海", "Shanghai", "SHA", "S"));
    EXPECT_FALSE(arrival->cityTableView()->tableHeaderView());
    refdatatest::setLanguage("en");
    auto english = open(1, departures());
    EXPECT_FALSE(english->cityTableView()->tableHeaderView());
    EXPECT_EQ(english->currentCityKeys().front(), "Popular cities");
    // Neither picker began locating, so it is the service that stays off and not merely the row
    // that is hidden.
    EXPECT_EQ(device::LocationSimulator::updatingManagers(), 0);
}

TEST_F(CityPicker, AGeocodingReplyAfterTheScreenIsGoneDoesNothing) {
    auto release = holdGeocoding();
    device::LocationSimulator::setCoordinate(31.2304, 121.4737);
    std::weak_ptr<CitySelectViewController> weak;
    {
        auto p = open(1, departures());
        weak = p;
        // The request must have reached the host before the screen goes away; otherwise no reply
        // would be in flight and the test would prove nothing.
        waitFor([&] { return !host.requestsTo(LocationNetwork::kReversePath).empty(); });
        screens.nav->pop(false);
        screens.driver.settle();
        CircleViewBoard::defaultButtonBoard()->setNavController(nullptr); // the board moves on
    }
    // A pending geocoding call must not keep the controller alive, so its callbacks may hold no
    // strong reference to it.
    EXPECT_TRUE(weak.expired());
    release->openAll();
    // First the network operations have to finish, then the main loop has to run what they posted.
    // Only after both does an empty name show that the late reply was dropped.
    waitFor([] { return net::kit::OperationQueue::shared()->operationCount() == 0; });
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(User::sharedInstance()->locateCityName(), "");
}

// A memory warning while the picker is covered drops its location row; the reply then in
// flight is dropped with it, and the row is located afresh when the picker shows again.
TEST_F(CityPicker, AGeocodingReplyAfterAMemoryWarningOffScreenIsDropped) {
    hostsim::installRouteNetwork(host);
    auto release = holdGeocoding();
    device::LocationSimulator::setCoordinate(31.2304, 121.4737);
    User::sharedInstance()->setLocateCityName("");
    auto p = open(1, departures());
    waitFor([&] { return !host.requestsTo(LocationNetwork::kReversePath).empty(); });
    // The picker has to be covered for the warning to unload its view. The ASSERT below stops the
    // test if the view is still loaded, as all that follows rests on that.
    screens.nav->push(std::make_shared<MyNavigationViewController>(), false);
    screens.driver.settle();
    ui::Application::shared().simulateMemoryWarning();
    ASSERT_FALSE(p->isViewLoaded());
    release->openAll();
    waitFor([] { return net::kit::OperationQueue::shared()->operationCount() == 0; });
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(User::sharedInstance()->locateCityName(), "");

    // Forgets the first request, so the count of 1 at the end belongs to the second locating
    // alone.
    host.clearRequests();
    screens.nav->pop(false);
    screens.driver.settle();
    // The label can be null until the view is built anew, so the pointer is tested before its
    // text. The gate is already open and lets this reply straight through.
    waitFor([&] { return p->cityNameLabel() && p->cityNameLabel()->text() != "正在定位..."; });
    EXPECT_EQ(p->cityNameLabel()->text(), "上海市");
    EXPECT_EQ(host.requestsTo(LocationNetwork::kReversePath).size(), 1u);
}

// A letter of thousands of cities scrolls at the cost of the rows on screen: the same strokes
// down a letter of n cities and of 4n, the picker opened and left each time.
TEST_F(CityPicker, ALongLetterScrollsAtTheCostOfTheRowsShown) {
    device::LocationSimulator::setServicesEnabled(false);
    const double growth = lanyu::testing::growthFromNTo4N(1000, [&](std::size_t n) {
        CityDirectory d = departures();
        d.international.clear();
        auto& letter = d.domestic["A"];
        for (std::size_t i = 0; i < n; ++i) {
            const std::string k = std::to_string(i);
            DestCity c("安" + k, "Anshan" + k, "A" + k, "A");
            c.areaName = "GN";
            letter.push_back(c);
        }
        // Arrivals have no history, which makes the hot list section 0 and letter A section 1, as
        // the depth check below expects.
        auto p = open(2, d);
        // Opening and leaving once here keeps the first showing out of the measured work, which
        // pushes the same controller again.
        EXPECT_TRUE(screens.driver.back()) << screens.driver.lastError();
        return std::function<void()>([this, p] {
            screens.nav->push(p, false);
            screens.driver.settle();
            auto table = p->cityTableView();
            for (int stroke = 0; stroke < 10; ++stroke)
                if (!screens.driver.scroll(table, 400)) ADD_FAILURE() << screens.driver.lastError();
            const auto shown = table->indexPathsForVisibleRows();
            // Ten strokes of 400 must really have gone at least 50 rows into letter A. Without
            // this check a table that did not move would pass as cheap.
            if (shown.empty() || shown.front().section != 1 || shown.front().row < 50)
                ADD_FAILURE() << "not deep in the letter";
            for (int stroke = 0; stroke < 10; ++stroke)
                if (!screens.driver.scroll(table, -400)) ADD_FAILURE() << screens.driver.lastError();
            if (!screens.driver.back()) ADD_FAILURE() << screens.driver.lastError();
        });
    });
    RecordProperty("growth", std::to_string(growth));
    EXPECT_LT(growth, lanyu::testing::kLinearGrowth);
}

struct AirportChosen : AirPortSelectDataDelegate {
    std::vector<std::pair<std::string, std::string>> calls;
    void GoBackSelect(const std::string& name, const std::string& code) override { calls.emplace_back(name, code); }
};

// The airport search lists each entry once, in the order of the groups and within them,
// an entry differing in any field being another entry.
TEST(AirportPicker, SearchListsEachEntryOnceWhereFirstMet) {
    using nlohmann::json;
    auto airport = [](const char* city, const char* code, const char* en) {
        return json{{"cityName", city}, {"cityCode", code}, {"airportNameEn", en}};
    };
    auto p = std::make_shared<AirPortSelectViewController>();
    // Groups are read in key order, so B comes before S although S is given first. For the key a
    // that gives PEK and PKX from B, then SHA and PVG from S, where the Beijing entry and the
    // second SHA are repeats. The entries of X are not objects and are passed over, even the text
    // Xian for the key xian.
    p->setCitys({{"S", json::array({airport("上海", "SHA", "Hongqiao"), airport("北京", "PEK", "Capital"),
                                   airport("上海", "PVG", "Hongqiao"), airport("上海", "SHA", "Hongqiao")})},
                {"B", json::array({airport("北京", "PEK", "Capital"), airport("北京", "PKX", "Daxing"),
                                   airport("北京", "PEK", "Capital")})},
                {"X", json::array({"Xian", 3, nullptr})}});
    struct Case {
        const char* key;
        std::vector<std::string> codes;
    } cases[] = {
        {"a", {"PEK", "PKX", "SHA", "PVG"}},
        {"北京", {"PEK", "PKX"}},
        {"HONG", {"SHA", "PVG"}},
        {"xian", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        p->filterCityWithKey(c.key);
        std::vector<std::string> codes;
        for (const auto& e : p->searchCityArray()) codes.push_back(e["cityCode"].get<std::string>());
        EXPECT_EQ(codes, c.codes);
    }
}

// A search costs what the lists it looks through cost, every entry matching the key: the city
// picker's directory (one city in ten also hot) and the airport picker's groups, from n entries
// to 4n.
TEST_F(CityPicker, SearchesGrowWithTheirLists) {
    using nlohmann::json;
    device::LocationSimulator::setServicesEnabled(false);
    const char* const leads[] = {"长", "成", "重", "大", "广", "杭", "昆", "拉", "南", "上", "深", "武", "西", "厦"};
    auto name = [&](std::size_t i) { return std::string(leads[i % 14]) + "城" + std::to_string(i); };
    auto letter = [](std::size_t i) { return std::string(1, static_cast<char>('A' + i % 26)); };
    struct Case {
        const char* name;
        std::function<std::function<void()>(std::size_t)> prepare;
    } cases[] = {
        {"cities",
         [&](std::size_t n) {
             CityDirectory d;
             for (std::size_t i = 0; i < n; ++i) {
                 DestCity c(name(i), "City" + std::to_string(i) + "a", "C" + std::to_string(i), letter(i));
                 d.domestic[c.jxName].push_back(c);
                 // At n = 2000 the hot list repeats 200 cities: 2,200 entries are read and exactly
                 // 2,000 must be listed.
                 if (i % 10 == 0) d.hot.push_back(c);
             }
             auto p = std::make_shared<CitySelectViewController>();
             p->setToOrFromTag(2);
             p->setCitysDict(std::move(d));
             // Loads the view now, so that the measured search does not pay for it.
             p->view();
             return [p, n] {
                 p->filterCityWithKey("a");
                 EXPECT_EQ(p->searchCityArray().size(), n);
             };
         }},
        {"airports",
         [&](std::size_t n) {
             AirPortSelectViewController::Citys groups;
             for (std::size_t i = 0; i < n; ++i) {
                 auto& list = groups[letter(i)];
                 if (!list.is_array()) list = json::array();
                 list.push_back({{"cityName", name(i)}, {"cityCode", "C" + std::to_string(i)},
                                 {"airportNameEn", "City" + std::to_string(i) + " Airport"}});
             }
             auto p = std::make_shared<AirPortSelectViewController>();
             p->setCitys(std::move(groups));
             return [p, n] {
                 p->filterCityWithKey("air");
                 EXPECT_EQ(p->searchCityArray().size(), n);
             };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(lanyu::testing::growthFromNTo4N(2000, c.prepare), lanyu::testing::kLinearGrowth);
    }
}

// A keystroke over entries that differ only in a number costs what the entries cost: the
// repeat check tells them apart by their hash instead of comparing each with those listed,
// whatever the range of the numbers (past where floats and the two integer kinds part).
TEST(AirportPicker, SearchOverEntriesDifferingInANumberGrowsLinearly) {
    using nlohmann::json;
    // Past 2^53 a double no longer holds every integer: -9007199254740995 and -9007199254740996
    // turn into the same one, so a hash taken through a double would bring different entries
    // together. From 2^63 on a value no longer fits a signed 64-bit integer. Doubles between 2^63
    // and 2^64 lie 2^11 apart, so steps of that size give neighbouring but distinct floats.
    const struct {
        const char* name;
        json (*number)(std::size_t);
    } ranges[] = {
        {"small", [](std::size_t i) { return json(i); }},
        {"below -2^53", [](std::size_t i) { return json(-(std::int64_t{1} << 53) - 1 - std::int64_t(i)); }},
        {"unsigned from 2^63", [](std::size_t i) { return json((std::uint64_t{1} << 63) + i); }},
        {"floats from 2^63", [](std::size_t i) { return json(0x1p63 + double(i) * 0x1p11); }},
    };
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.name);
        auto picker = [&](std::size_t size) {
            json list = json::array();
            for (std::size_t i = 0; i < size; ++i)
                list.push_back(
                    {{"cityName", "上海"}, {"cityCode", "SHA"}, {"airportNameEn", "Hongqiao"}, {"terminal", r.number(i)}});
            auto p = std::make_shared<AirPortSelectViewController>();
            p->setCitys({{"S", std::move(list)}});
            return p;
        };
        constexpr std::size_t n = 2000;
        const auto p = picker(n);
        p->filterCityWithKey("hong");
        EXPECT_EQ(p->searchCityArray().size(), n) << "every entry is another entry";
        const double growth = lanyu::testing::growthFromNTo4N(n, [&](std::size_t size) {
            return [p = picker(size)] { p->filterCityWithKey("hong"); };
        });
        EXPECT_LT(growth, lanyu::testing::kLinearGrowth) << "from " << n << " entries to " << 4 * n;
    }
}

TEST(AirportPicker, GroupsSearchAndChoice) {
    foundation::ScopedManualClock clock;
    ScreenHost screens;
    auto p = std::make_shared<AirPortSelectViewController>();
    auto chosen = std::make_shared<AirportChosen>();
    p->setDelegate(chosen);
    p->setToOrFromTag(1);
    p->setCitys({{"S", nlohmann::json::array({{{"cityName", "上海"}, {"cityCode", "SHA"}, {"airportNameEn", "Hongqiao"}},
                                              {{"cityName", "深圳"}, {"cityCode", "SZX"}, {"airportNameEn", "Baoan"}}})},
                 {"B", nlohmann::json::array({{{"cityName", "北京"}, {"cityCode", "PEK"}, {"airportNameEn", "Capital"}},
                                              {{"cityName", "NULL"}, {"cityCode", "X"}, {"airportNameEn", " "}}})}});
    screens.nav->push(p, false);
    screens.driver.settle();
    EXPECT_EQ(p->keys(), (std::vector<std::string>{"B", "S"}));
    EXPECT_EQ(p->myTableView()->sectionIndexBackgroundColor(), ui::Color::clear());
    EXPECT_EQ(p->curSearchBar()->placeholder(), "从哪儿出发？");
    EXPECT_EQ(AirPortSelectViewController::rowText(nlohmann::json{{"cityName", "北京"}, {"airportNameEn", "Capital"}}),
              "北京  Capital");
    // The text NULL and a blank count as absent, so an entry with nothing else gives an empty row.
    // A missing field is treated alike and leaves no trailing spaces behind the city.
    EXPECT_EQ(AirPortSelectViewController::rowText(nlohmann::json{{"cityName", "NULL"}, {"airportNameEn", " "}}), "");
    EXPECT_EQ(AirPortSelectViewController::rowText(nlohmann::json{{"cityName", "北京"}}), "北京");

    auto bar = p->curSearchBar();
    // Outer blanks are cut and case is ignored, so the first key matches Hongqiao and Baoan. The
    // second is not split at its blank into words that match one by one, and finds nothing. The
    // last is found in the Chinese name.
    for (const auto& [text, count] : std::vector<std::pair<std::string, std::size_t>>{
             {" AO ", 2}, {"o q", 0}, {"hongqiao", 1}, {"上", 1}}) {
        ASSERT_TRUE(screens.driver.clearText(bar)) << screens.driver.lastError();
        ASSERT_TRUE(screens.driver.type(bar, text)) << screens.driver.lastError();
        EXPECT_EQ(p->searchCityArray().size(), count) << text;
    }
    ASSERT_TRUE(screens.driver.clearText(bar));
    ASSERT_TRUE(screens.driver.type(bar, "zzz"));
    screens.driver.selectRow(p->searchTableView(), 0, 0); // the message row keeps the screen
    screens.driver.settle();
    EXPECT_EQ(screens.nav->topViewController(), p);

    // Leaves search mode, so that the choice is made in the table of groups. Its section 1 is S,
    // after B, and row 1 there is Shenzhen. The single call recorded afterwards also shows that
    // the message row reported nothing.
    p->cancelButtonClicked(*bar);
    screens.driver.selectRow(p->myTableView(), 1, 1);
    screens.driver.settle();
    EXPECT_EQ(chosen->calls, (std::vector<std::pair<std::string, std::string>>{{"深圳", "SZX"}}));
    EXPECT_NE(screens.nav->topViewController(), p);
}

} // namespace
