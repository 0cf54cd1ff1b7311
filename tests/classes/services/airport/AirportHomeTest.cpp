/*
 * Runs the airport guide's home screen and its airport choice list against a fake host.
 * GuideOptions sets the remembered airport, the guide data or replacement routes, and must be
 * filled in before GuideHost is built from it; open() then brings up the home screen. Taps go
 * through the driver, and results are read from three places: the screens, the shared
 * AirPortPublicData holding the current airport's id and terminals, and the remembered name in the
 * user defaults. Alerts are collected with takeAlert, and the requests the host received show what
 * was asked for.
 */
#include <gtest/gtest.h>

#include "classes/services/airport/AirPortCityListViewController.h"
#include "classes/services/airport/AirPortHelpViewController.h"
#include "classes/services/airport/AirPortPublicData.h"
#include "hostsim/protocol/AirportGuideRoutes.h"
#include "hostsim/sample/AirportGuideSample.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/classes/services/airport/GuideHost.h"
#include "tests/support/HeapAsked.h"

namespace {

using guidetest::GuideHost;
using guidetest::GuideOptions;

// The airport is remembered by its name and not by its id. An empty text means that nothing is
// remembered.
std::string remembered() { return foundation::UserDefaults::standard().stringForKey("titleName"); }

// The airport shown on opening, by what the device remembers.
TEST(AirportHome, OpensOnTheRememberedOrDefaultAirport) {
    struct Case {
        std::optional<std::string> stored;
        std::string shown;
        std::string id;
    };
    // With nothing stored the default is Hongqiao, but a stored name that is not in the list leads
    // to Beijing instead, so the two fallbacks must not be merged.
    const Case cases[] = {
        {std::nullopt, "上海虹桥机场", "SHA"},
        {"长沙黄花机场", "长沙黄花机场", "CSX"},
        {"厦门高崎机场", "厦门高崎机场", "XMN"},
        {"三亚凤凰机场", "北京首都机场", "PEK"}, // no longer listed: the first of the first group
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        GuideOptions o;
        o.remembered = c.stored;
        GuideHost g(o);
        auto home = g.open();
        ASSERT_TRUE(home) << g.h.driver.lastError();
        EXPECT_EQ(home->airPortLabel()->text(), c.shown);
        EXPECT_EQ(home->companyLabel()->text(), "入驻\n航空公司");
        // The id is checked next to the label because later requests are made with the id; a right
        // name with a stale id would fetch another airport's data.
        EXPECT_EQ(AirPortPublicData::shareTance()->airPortID(), c.id);
        // An array here shows that the terminal reply has arrived and was stored, in contrast to
        // the null left by an airport without terminals.
        EXPECT_TRUE(AirPortPublicData::shareTance()->airPortCompany().is_array());
        EXPECT_EQ(remembered(), c.stored.value_or("")) << "showing an airport does not remember it";
        EXPECT_EQ(g.takeAlert(), "");
        auto terminals = g.h.host.requestsTo(hostsim::kAirportTerminalPath);
        // A single terminal request, for the airport shown, also proves that the default airport
        // is not fetched first and then replaced.
        ASSERT_EQ(terminals.size(), 1u);
        EXPECT_EQ(terminals[0].field("airPortId"), c.id);
    }
}

// The home screen still opens and names the airport; the missing terminals are told once on
// opening and again, in other words, on each entry tapped.
TEST(AirportHome, AnAirportWithoutTerminalsKeepsTheEntriesClosed) {
    GuideOptions o;
    o.remembered = "重庆江北机场";
    GuideHost g(o);
    auto home = g.open();
    ASSERT_TRUE(home);
    EXPECT_EQ(home->airPortLabel()->text(), "重庆江北机场");
    EXPECT_EQ(g.takeAlert(), "暂无该机场航站楼信息");
    EXPECT_TRUE(AirPortPublicData::shareTance()->airPortCompany().is_null());
    for (const char* entry : {"airPortCompany", "airPortTraffic", "usefulPhoneNum", "hotelAndShopping",
                              "airPortFacilities", "airPointService"}) {
        SCOPED_TRACE(entry);
        ASSERT_TRUE(g.h.driver.tap(g.h.driver.findById(entry))) << g.h.driver.lastError();
        // The alert is taken within the loop, so the next entry has to raise one of its own.
        EXPECT_EQ(g.takeAlert(), "网络连接异常，暂无相应的机场信息！");
        EXPECT_EQ(g.top()->className(), "TabBarController") << "nothing opens";
    }
}

TEST(AirportHome, ChoosingAnAirportRemembersItAndMarksItInTheList) {
    // A long group X, so that a row can be brought to the middle.
    GuideOptions o;
    o.guide = hostsim::airportGuideSample();
    // The added airports go behind those the sample has in group X, so Gaoqi remains row 0 of that
    // group while the section grows long enough to scroll.
    for (int i = 0; i < 15; ++i)
        o.guide["airports"]["X"].push_back({{"airPortId", "X" + std::to_string(i)}, {"airPortName", "厦门备降机场" + std::to_string(i)}});
    GuideHost g(o);
    auto home = g.open();
    ASSERT_TRUE(home);
    ASSERT_TRUE(g.h.driver.tap(home->selectButton()));
    auto list = std::dynamic_pointer_cast<AirPortCityListViewController>(g.top());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "选择机场");
    // The sections follow this order, so section 2 below is S with Hongqiao and section 3 is X
    // with Gaoqi.
    EXPECT_EQ(list->keyArray(), (std::vector<std::string>{"B", "C", "S", "X"}));
    EXPECT_TRUE(list->coveredView()->isHidden());
    EXPECT_EQ(list->listTableView()->contentOffset().y, 0) << "no choice yet: the list opens at its top";
    // Tag 501 is the check mark of a row. It is present in unchecked rows too, and hiding it is
    // what tells them apart.
    EXPECT_FALSE(list->listTableView()->cellForRow({2, 0})->contentView()->viewWithTag(501)->isHidden())
        << "the airport shown is checked";

    ASSERT_TRUE(g.h.driver.selectRow(list->listTableView(), 3, 0)) << g.h.driver.lastError();
    g.idle();
    EXPECT_EQ(g.top()->className(), "TabBarController");
    EXPECT_EQ(home->airPortLabel()->text(), "厦门高崎机场");
    EXPECT_EQ(remembered(), "厦门高崎机场");
    EXPECT_EQ(AirPortPublicData::shareTance()->airPortID(), "XMN");
    // The terminals must have been replaced along with the id, otherwise the entries would go on
    // asking for Hongqiao's terminals.
    EXPECT_EQ(AirPortPublicData::shareTance()->getTerIdArray(), std::vector<std::string>{"XMN3"});
    // The home screen now holds the chosen place in the list; the first opening, with no choice
    // made, stayed at the top.
    ASSERT_TRUE(home->myIndex());

    // Opened again: that row in the middle of the view, checked, and only that one.
    ASSERT_TRUE(g.h.driver.tap(home->selectButton()));
    list = std::dynamic_pointer_cast<AirPortCityListViewController>(g.top());
    ASSERT_TRUE(list);
    auto table = list->listTableView();
    // The row's rectangle is in the coordinates of the whole content, so the scroll offset is
    // taken off below to get its place in the visible part. A difference of one point is allowed.
    const auto row = table->rectForRow({3, 0});
    EXPECT_GT(table->contentOffset().y, 0);
    EXPECT_NEAR(row.midY() - table->contentOffset().y, table->bounds().size.height / 2, 1) << "in the middle";
    EXPECT_FALSE(table->cellForRow({3, 0})->contentView()->viewWithTag(501)->isHidden());
    EXPECT_TRUE(table->cellForRow({2, 0})->contentView()->viewWithTag(501)->isHidden());
}

// With no airport there is no id, so no terminal request may go out. The choice list can still be
// opened and says why it is empty.
TEST(AirportHome, NoAirportListLeavesTheChoiceListEmpty) {
    GuideOptions o;
    o.guide = hostsim::airportGuideSample();
    o.guide["airports"] = nlohmann::json::object();
    GuideHost g(o);
    auto home = g.open();
    ASSERT_TRUE(home);
    EXPECT_EQ(home->airPortLabel()->text(), "");
    EXPECT_FALSE(AirPortPublicData::shareTance()->airPortID());
    EXPECT_TRUE(g.h.host.requestsTo(hostsim::kAirportTerminalPath).empty());
    ASSERT_TRUE(g.h.driver.tap(home->selectButton()));
    auto list = std::dynamic_pointer_cast<AirPortCityListViewController>(g.top());
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->coveredView()->isHidden());
    EXPECT_EQ(list->coveredStr()->text(), "暂无机场列表数据");
}

TEST(AirportHome, AFailedAirportListIsTold) {
    GuideOptions o;
    // This route answers in place of the sample's list with a refusal, whose description must
    // reach the traveller word for word.
    o.routes = [](hostsim::FakeHost& host) {
        host.route(hostsim::kAirportListPath,
                   [](const hostsim::Request&) { return hostsim::Reply::json({{"ifSuccess", "N"}, {"description", "系统维护中"}}); });
    };
    GuideHost g(o);
    auto home = g.open();
    ASSERT_TRUE(home);
    EXPECT_EQ(g.takeAlert(), "系统维护中");
    EXPECT_EQ(home->airPortLabel()->text(), "");
}

// A long airport list is kept once and shared with the choice list: loading it and choosing
// twice asks little more of the heap than a bare parse of the reply does.
TEST(AirportHome, ALongAirportListIsKeptOnce) {
    GuideOptions o;
    o.guide = hostsim::airportGuideSample();
    for (int i = 0; i < 30000; ++i)
        o.guide["airports"]["X"].push_back({{"airPortId", "X" + std::to_string(i)}, {"airPortName", "厦门备降机场" + std::to_string(i)}});
    // The text is built with the envelope around the airport groups, so that the bare parse works
    // on the same kind of reply as the screen does.
    const std::string reply = nlohmann::json{{"ifSuccess", "Y"}, {"airportDic", o.guide["airports"]}}.dump();
    const std::size_t parse = lanyu::testing::heapAskedBy([&] { EXPECT_TRUE(nlohmann::json::parse(reply).is_object()); });
    // The host is built outside the measured part, which leaves its own copy of the guide out of
    // the count.
    GuideHost g(o);
    const std::size_t asked = lanyu::testing::heapAskedBy([&] {
        auto home = g.open();
        ASSERT_TRUE(home);
        // The list is opened twice, so a copy made on every opening would be counted twice.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(g.h.driver.tap(home->selectButton()));
            ASSERT_TRUE(std::dynamic_pointer_cast<AirPortCityListViewController>(g.top()));
            ASSERT_TRUE(g.back());
        }
    });
    // The limit is a multiple of the parse measured in the same run, so it does not depend on how
    // much memory a JSON value takes on the platform.
    EXPECT_LT(asked, 3 * parse) << "asked " << asked << " bytes, a bare parse " << parse;
}

} // namespace
