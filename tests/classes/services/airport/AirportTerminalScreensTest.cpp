/*
 * Walks through the screens behind the entries of the airport home screen: airlines, transport,
 * facilities, services, shops and telephones. GuideHost opens the home screen on a fake host,
 * openEntry leads to a screen, and the driver then taps terminals and rows. The terminal screens
 * share a base class with a segment bar, a table, a cover for empty lists and one stored list per
 * terminal. Web pages are probed before they open, and tests that hold a reply back on a promise
 * fix the order in which answers arrive. Request counts tell a list shown from memory from one
 * asked for again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <sstream>

#include "classes/services/airport/AirPortCompanyDetailCell.h"
#include "classes/services/airport/AirPortCompanyDetailViewController.h"
#include "classes/services/airport/AirPortCompanyViewController.h"
#include "classes/services/airport/AirPortHelpViewController.h"
#include "classes/services/airport/AirPortTrafficDetailVC.h"
#include "classes/services/airport/AirPortTrafficNextVC.h"
#include "classes/services/airport/AirPortTrafficVC.h"
#include "classes/services/airport/MoreShoppingViewController.h"
#include "classes/services/airport/ResponseErrorViewController.h"
#include "classes/services/airport/ShoppingDetailCell.h"
#include "classes/services/airport/ShoppingDetailViewController.h"
#include "classes/services/airport/ShoppingHTLDetailCell.h"
#include "classes/web/CommonWebViewController.h"
#include "hostsim/protocol/AirportGuideRoutes.h"
#include "hostsim/sample/AirportGuideSample.h"
#include "platform/foundation/ImageLookups.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "tests/classes/services/airport/GuideHost.h"

namespace {

using guidetest::GuideHost;
using guidetest::GuideOptions;

// Collects the main label of the rows in view, so a row scrolled out of sight is not in the
// result.
std::vector<std::string> rowTexts(ui::TableView& table) {
    std::vector<std::string> texts;
    for (auto& cell : table.visibleCells()) texts.push_back(cell->textLabel()->text());
    return texts;
}

// The T1 lists of Hongqiao empty, the T2 lists full, on each terminal screen.
TEST(AirportTerminals, EmptyTerminalsAreCoveredAndAskedAgain) {
    // A row names the entry, the screen's title, the text on the cover, the request path to count
    // and the number of rows expected for T2.
    struct Case {
        std::string entry, title, empty, path;
        std::size_t t2Rows;
    };
    const Case cases[] = {
        {"airPortCompany", "入驻航空公司", "暂无该航站楼入驻航空公司的信息", hostsim::kAirportAirLinePath, 2},
        {"airPortTraffic", "机场交通", "暂无相应的餐饮酒店信息！", hostsim::kAirportTrafficPath, 3},
        {"airPortFacilities", "机场设施", "暂无相应的机场设施信息！", hostsim::kAirportServicePath, 2},
        {"airPointService", "机场服务", "暂无相应的机场服务信息！", hostsim::kAirportServicePath, 1},
        {"hotelAndShopping", "住宿及购物", "暂无相应的餐饮酒店信息！", hostsim::kAirportShopTypePath, 2},
    };
    // Lists are filed under airport and terminal, as in "SHA/SHA1". Two T1 lists are removed here;
    // the other three entries are expected to be empty for T1 in the sample as it is.
    auto guide = hostsim::airportGuideSample();
    guide["airlines"].erase("SHA/SHA1");
    guide["traffic"].erase("SHA/SHA1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        GuideOptions o;
        o.guide = guide;
        // Each entry gets a host of its own, so its request counts start from zero. This matters
        // for the two entries that share the service path.
        GuideHost g(o);
        ASSERT_TRUE(g.open());
        // The screens are handled through their common base class, which is why one body can test
        // all five.
        auto screen = std::dynamic_pointer_cast<AirPortHelpDetailViewController>(g.openEntry(c.entry));
        ASSERT_TRUE(screen) << g.h.driver.lastError();
        EXPECT_EQ(screen->title(), c.title);
        ASSERT_TRUE(screen->seg());
        EXPECT_EQ(screen->seg()->segmentCount(), 2);
        EXPECT_FALSE(screen->coveredView()->isHidden());
        EXPECT_EQ(screen->coveredStr()->text(), c.empty);
        // Opening the screen asks for the first terminal alone; T2 is not fetched ahead.
        EXPECT_EQ(g.h.host.requestsTo(c.path).size(), 1u);

        ASSERT_TRUE(g.h.driver.tap("T2航站楼")) << g.h.driver.lastError();
        g.idle();
        EXPECT_TRUE(screen->coveredView()->isHidden());
        EXPECT_EQ(screen->myTableView()->visibleCells().size(), c.t2Rows);
        auto asked = g.h.host.requestsTo(c.path);
        ASSERT_EQ(asked.size(), 2u);
        // The second request must name both the terminal tapped and its airport.
        EXPECT_EQ(asked[1].field("terId"), "SHA2");
        EXPECT_EQ(asked[1].field("airPortId"), "SHA");

        ASSERT_TRUE(g.h.driver.tap("T1航站楼"));
        g.idle();
        // The count goes from 1 on opening to 2 with T2 and to 3 on the return to T1. An empty
        // list is not taken as loaded, so a terminal filled in the meantime can appear.
        EXPECT_EQ(g.h.host.requestsTo(c.path).size(), 3u) << "an empty terminal is asked again";
        EXPECT_EQ(screen->coveredStr()->text(), c.empty);
        // No wait follows this tap, because the rows must come from the list already held and not
        // from a request.
        ASSERT_TRUE(g.h.driver.tap("T2航站楼"));
        EXPECT_EQ(g.h.host.requestsTo(c.path).size(), 3u) << "a loaded terminal is not";
        EXPECT_EQ(screen->myTableView()->visibleCells().size(), c.t2Rows);
    }
}

// With one terminal there is nothing to switch, so the table takes the bar's space and begins at
// the top. The request still has to name that terminal.
TEST(AirportTerminals, OneTerminalShowsNoSegments) {
    GuideOptions o;
    o.remembered = "北京首都机场";
    GuideHost g(o);
    ASSERT_TRUE(g.open());
    auto screen = std::dynamic_pointer_cast<AirPortCompanyViewController>(g.openEntry("airPortCompany"));
    ASSERT_TRUE(screen);
    // The bar may be absent or merely hidden; the traveller sees no difference.
    EXPECT_TRUE(!screen->seg() || screen->seg()->isHidden());
    EXPECT_EQ(screen->myTableView()->frame().origin.y, 0);
    ASSERT_EQ(screen->myTableView()->visibleCells().size(), 1u);
    EXPECT_TRUE(g.h.driver.find("岚羽航空"));
    EXPECT_EQ(g.h.host.requestsTo(hostsim::kAirportAirLinePath).at(0).field("terId"), "PEK3");
}

// The sample guide with Shanghai's airport listing that many terminals, "SHA1" first.
GuideOptions withTerminals(int terminals) {
    GuideOptions o;
    o.guide = hostsim::airportGuideSample();
    // The sample's terminals for this airport are replaced, not added to. No remembered airport is
    // set, so the home screen opens on this one.
    auto& list = o.guide["terminals"]["SHA"] = nlohmann::json::array();
    for (int i = 1; i <= terminals; ++i)
        list.push_back({{"terId", "SHA" + std::to_string(i)}, {"terminalName", "T" + std::to_string(i) + "航站楼"}});
    return o;
}

// Each picture looked up by name probes the bundle's files afresh, so the terminal bar looks up
// the same few pictures however many terminals the airport has.
TEST(AirportTerminals, PicturesLookedUpDoNotGrowWithTheTerminals) {
    // The counter is shared by the whole program, so the difference is taken around opening the
    // entry. Pictures looked up by the home screen fall before the first reading.
    auto lookupsOpening = [](int terminals) {
        GuideHost g(withTerminals(terminals));
        EXPECT_TRUE(g.open());
        const auto before = foundation::imageNamedLookups();
        auto screen = std::dynamic_pointer_cast<AirPortCompanyViewController>(g.openEntry("airPortCompany"));
        EXPECT_TRUE(screen && screen->seg() && screen->seg()->segmentCount() == terminals);
        return foundation::imageNamedLookups() - before;
    };
    // The two numbers are compared with each other and not with a fixed one, so a new picture in
    // the bar does not break the test but a lookup per terminal does.
    EXPECT_EQ(lookupsOpening(8), lookupsOpening(32));
}

// The bar's segments share 304 points: an airport listing more terminals than that gets a segment
// for each of the first 304 (a point each), none past them, and the first is shown.
TEST(AirportTerminals, TheBarMakesNoSegmentTooNarrowToSee) {
    // The three counts lie below, at and above the limit. They must give 8, 304 and 304 segments.
    for (const int terminals : {8, 304, 2000}) {
        SCOPED_TRACE(terminals);
        GuideHost g(withTerminals(terminals));
        ASSERT_TRUE(g.open());
        auto screen = std::dynamic_pointer_cast<AirPortCompanyViewController>(g.openEntry("airPortCompany"));
        ASSERT_TRUE(screen && screen->seg());
        const int made = std::min(terminals, SegmentCustom::kMostSegments);
        EXPECT_EQ(screen->seg()->segmentCount(), made);
        // Segment tags run on from kFirstTag, so with 8 segments the last is kFirstTag + 7 and
        // kFirstTag + 8 must not exist.
        auto last = screen->seg()->viewWithTag(SegmentCustom::kFirstTag + made - 1);
        ASSERT_TRUE(last);
        // At the limit, 304 points shared by 304 segments leave exactly one point each.
        EXPECT_GE(last->frame().size.width, 1);
        EXPECT_FALSE(screen->seg()->viewWithTag(SegmentCustom::kFirstTag + made));
        EXPECT_EQ(g.h.host.requestsTo(hostsim::kAirportAirLinePath).at(0).field("terId"), "SHA1");
    }
}

// The order is forced: T1 is asked first but answered last, after the traveller has changed to T2.
// The reply must be filed by the terminal in its request and not by the one on show.
TEST(AirportTerminals, ALateReplyFillsTheTerminalItWasAskedFor) {
    // The promise is the test's switch for letting the T1 reply go. The route handler holds a
    // shared future of it, which can be copied and waited on more than once.
    auto release = std::make_shared<std::promise<void>>();
    auto held = std::make_shared<std::shared_future<void>>(release->get_future().share());
    GuideOptions o;
    o.routes = [held](hostsim::FakeHost& host) {
        const auto guide = hostsim::airportGuideSample();
        host.route(hostsim::kAirportAirLinePath, [held, guide](const hostsim::Request& r) {
            // Only the T1 request waits, so the host has to answer T2 while this one is still
            // held. The limit of ten seconds lets the test end even if the promise is not
            // fulfilled.
            if (r.field("terId") == "SHA1") held->wait_for(std::chrono::seconds(10));
            return hostsim::Reply::json(
                {{"ifSuccess", "Y"}, {"innerAirLineList", guide["airlines"].value(r.field("airPortId") + "/" + r.field("terId"), nlohmann::json::array())}});
        });
    };
    GuideHost g(o);
    ASSERT_TRUE(g.open());
    ASSERT_TRUE(g.h.driver.tap(g.h.driver.findById("airPortCompany")));
    // The test settles the screen and does not wait for idle here, because the T1 request is still
    // held.
    g.h.driver.settle();
    auto screen = std::dynamic_pointer_cast<AirPortCompanyViewController>(g.top());
    ASSERT_TRUE(screen);
    // The loading indicator keeps a finger off the segments; the switch comes as the segment
    // bar delivers it.
    auto t2 = std::dynamic_pointer_cast<ui::Button>(screen->seg()->viewWithTag(SegmentCustom::kFirstTag + 1));
    ASSERT_TRUE(t2);
    screen->seg()->dod(*t2);
    // T2 must have arrived before the promise is fulfilled below. Otherwise the two replies could
    // come in either order and the test would prove nothing.
    ASSERT_TRUE(g.h.driver.waitUntil([&] { return !screen->listDataArr()[1].empty(); }));
    release->set_value();
    g.idle();
    // The late reply must leave the chosen segment alone as well as the T2 rows.
    EXPECT_EQ(screen->currentSegNO(), 1);
    EXPECT_EQ(screen->listDataArr()[0].at(0).value("airLineName", ""), "虹桥快线航空");
    EXPECT_EQ(screen->listDataArr()[1].at(0).value("airLineName", ""), "岚羽航空");
    EXPECT_TRUE(screen->coveredView()->isHidden());
    ASSERT_TRUE(g.h.driver.tap("T1航站楼"));
    EXPECT_TRUE(g.h.driver.find("虹桥快线航空"));
    // Two requests in all: the tap on T1 found its list already filled by the late reply and did
    // not ask again.
    EXPECT_EQ(g.h.host.requestsTo(hostsim::kAirportAirLinePath).size(), 2u);
}

// The value label of a detail row, for a finger.
std::shared_ptr<ui::View> valueOf(AirPortCompanyDetailViewController& screen, int row) {
    // The result is null when the row is not a detail cell, so the tap made with it fails and does
    // not land somewhere else.
    auto cell = std::dynamic_pointer_cast<AirPortCompanyDetailCell>(screen.myTableView()->cellForRow({0, row}));
    return cell ? cell->contentLabel : nullptr;
}

// The airline's detail rows are fixed: row 1 is the telephone and row 4 the address, and only
// these two lead anywhere.
TEST(AirportTerminals, AnAirlinesTelephoneAndAddress) {
    GuideHost g;
    ASSERT_TRUE(g.open());
    ASSERT_TRUE(g.openEntry("airPortCompany"));
    ASSERT_TRUE(g.h.driver.tap("T2航站楼"));
    g.idle();
    ASSERT_TRUE(g.h.driver.selectRow("岚羽航空")) << g.h.driver.lastError();
    g.idle();
    auto detail = std::dynamic_pointer_cast<AirPortCompanyDetailViewController>(g.top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->title(), "岚羽航空");
    EXPECT_EQ(rowTexts(*detail->myTableView()).size(), 5u);
    for (const char* text : {"公司代码", "LY", "服务电话", "95530", "值机柜台", "A01-A20", "最近停靠口", "A12", "网址"})
        EXPECT_TRUE(g.h.driver.find(text)) << text;
    ASSERT_TRUE(g.h.driver.tap(valueOf(*detail, 1))) << g.h.driver.lastError();
    g.h.driver.runUntilIdle();
    // Comparing with the whole list also proves that a single tap dials once.
    EXPECT_EQ(ui::Application::shared().openedURLs(), std::vector<std::string>{"tel:95530"});

    // A bare host name is opened over "http://".
    ASSERT_TRUE(g.h.driver.tap(valueOf(*detail, 4)));
    g.idle();
    auto web = std::dynamic_pointer_cast<CommonWebViewController>(g.top());
    ASSERT_TRUE(web);
    // The page must open under the full address, although the airline's record gives it without a
    // scheme.
    EXPECT_EQ(web->urlString(), g.url("airportguide/page/200"));
    EXPECT_EQ(web->title(), "岚羽航空");
    // The first step back leaves the page, the second leaves the airline and returns to the list.
    ASSERT_TRUE(g.back());
    ASSERT_TRUE(g.back());

    // "null" telephone and no address: taps do nothing.
    ASSERT_TRUE(g.h.driver.selectRow("东方之星航空"));
    g.idle();
    detail = std::dynamic_pointer_cast<AirPortCompanyDetailViewController>(g.top());
    ASSERT_TRUE(detail);
    // The same two rows are tapped as before, now without usable values; the detail screen must
    // stay on top.
    for (int row : {1, 4}) {
        ASSERT_TRUE(g.h.driver.tap(valueOf(*detail, row)));
        g.idle();
        EXPECT_EQ(g.top(), detail);
    }
    // The one address left is the call made from the first airline, so the "null" telephone was
    // not dialled.
    EXPECT_EQ(ui::Application::shared().openedURLs().size(), 1u);
}

// Frames are compared as text, which makes a failure readable. Expected and actual frames both
// pass through here, so the number format cannot cause a difference.
std::string frameText(double x, double y, double width, double height) {
    std::ostringstream text;
    text << x << "," << y << "," << width << "," << height;
    return text.str();
}

// The thin grey lines a row shows, in the row's own points.
std::vector<std::string> greyLines(ui::View& cell) {
    // Lines are recognised by their colour among the cell's direct subviews. A hidden line is left
    // out, since cells may keep lines that they do not show.
    std::vector<std::string> lines;
    for (const auto& v : cell.subviews()) {
        if (v->isHidden() || v->backgroundColor() != ui::Color::rgb(200, 199, 204)) continue;
        const auto f = v->frame();
        lines.push_back(frameText(f.x(), f.y(), f.width(), f.height()));
    }
    // Sorted because the order in which a cell adds its lines does not matter; the expected lines
    // are sorted the same way.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The lists draw their own separators: a line over the first row (the terminal lists), an
// indented one between rows and a full-width one under the last.
TEST(AirportTerminals, RowsLieBetweenThinGreyLines) {
    struct Case {
        std::string entry, row;  // the entry, then the row to open (none: the entry's list)
        int rows;
        double height;
        bool lineAbove;
    };
    // The height is that of a row and is used to place the lower line. The last column is true for
    // the terminal lists only, as the detail and telephone lists start without a line on top.
    const Case cases[] = {
        {"airPortCompany", "", 2, 60, true},
        {"airPortFacilities", "", 2, 44, true},
        {"hotelAndShopping", "", 2, 44, true},
        {"airPortCompany", "岚羽航空", 5, 44, false},
        {"usefulPhoneNum", "", 2, 44, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry + " " + c.row);
        GuideHost g;
        ASSERT_TRUE(g.open());
        ASSERT_TRUE(g.openEntry(c.entry));
        // The telephones belong to the airport as a whole, so their screen has no terminal to
        // choose.
        if (c.entry != "usefulPhoneNum") {
            ASSERT_TRUE(g.h.driver.tap("T2航站楼")) << g.h.driver.lastError();
            g.idle();
        }
        if (!c.row.empty()) {
            ASSERT_TRUE(g.h.driver.selectRow(c.row)) << g.h.driver.lastError();
            g.idle();
        }
        std::shared_ptr<ui::TableView> table;
        // The top screen is either a terminal list or a detail list, so one of the two casts
        // supplies the table. If neither did, the check below would stop the case.
        if (auto terminal = std::dynamic_pointer_cast<AirPortHelpDetailViewController>(g.top())) table = terminal->myTableView();
        if (auto detail = std::dynamic_pointer_cast<AirPortCompanyDetailViewController>(g.top())) table = detail->myTableView();
        ASSERT_TRUE(table);
        ASSERT_EQ(table->visibleCells().size(), static_cast<std::size_t>(c.rows));
        for (int row = 0; row < c.rows; ++row) {
            SCOPED_TRACE(row);
            auto cell = table->cellForRow({0, row});
            ASSERT_TRUE(cell);
            std::vector<std::string> expected;
            // For the airlines, with two rows of 60 points, row 0 expects "0,0,320,0.5" and
            // "15,59.5,305,0.5", and row 1 expects "0,59.5,320,0.5". The indented line starts at
            // 15 and is 305 wide, so it still reaches the right edge at 320.
            if (row == 0 && c.lineAbove) expected.push_back(frameText(0, 0, 320, 0.5));
            expected.push_back(row + 1 < c.rows ? frameText(15, c.height - 0.5, 305, 0.5)
                                                : frameText(0, c.height - 0.5, 320, 0.5));
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(greyLines(*cell), expected);
        }
    }
}

// The airport's numbers, each called on a tap; none is said on the cover.
TEST(AirportTerminals, TheAirportsTelephones) {
    for (bool listed : {true, false}) {
        SCOPED_TRACE(listed);
        GuideOptions o;
        // The sample lists telephones for this airport, so the second round empties them to bring
        // up the cover.
        if (!listed) o.guide = guidetest::guideWith("phones", "SHA", nlohmann::json::array());
        GuideHost g(o);
        ASSERT_TRUE(g.open());
        // The telephones use the same controller as an airline's details, which is why valueOf
        // works on both.
        auto phones = std::dynamic_pointer_cast<AirPortCompanyDetailViewController>(g.openEntry("usefulPhoneNum"));
        ASSERT_TRUE(phones);
        EXPECT_EQ(phones->title(), "常用电话");
        EXPECT_EQ(g.h.host.requestsTo(hostsim::kAirportPhoneListPath).at(0).field("airPortId"), "SHA");
        if (!listed) {
            EXPECT_FALSE(phones->coveredView()->isHidden());
            EXPECT_EQ(phones->coveredStr()->text(), "暂无该机场常用电话信息");
            continue;
        }
        ASSERT_EQ(phones->myArray().size(), 2u);
        EXPECT_TRUE(g.h.driver.find("问讯服务"));
        ASSERT_TRUE(g.h.driver.tap(valueOf(*phones, 1)));
        g.h.driver.runUntilIdle();
        // Row 1 is the second number, and nothing but that number may be dialled.
        EXPECT_EQ(ui::Application::shared().openedURLs(), std::vector<std::string>{"tel:021-52340000"});
    }
}

// Goes down three levels, from the kinds of transport to the lines of one kind and then to one
// line, and checks that the terminal chosen on the first screen is carried along.
TEST(AirportTerminals, TransportTypesLinesAndALine) {
    GuideHost g;
    ASSERT_TRUE(g.open());
    auto types = std::dynamic_pointer_cast<AirPortTrafficVC>(g.openEntry("airPortTraffic"));
    ASSERT_TRUE(types);
    ASSERT_TRUE(g.h.driver.tap("T2航站楼"));
    g.idle();
    EXPECT_EQ(rowTexts(*types->myTableView()), (std::vector<std::string>{"机场巴士", "地铁", "出租车"}));
    ASSERT_TRUE(g.h.driver.selectRow("出租车"));
    g.idle();
    // This kind has nothing behind it, so the tap must leave the same screen on top and not open
    // an empty one.
    EXPECT_EQ(g.top(), types) << "neither lines nor a page";

    ASSERT_TRUE(g.h.driver.selectRow("机场巴士"));
    g.idle();
    auto lines = std::dynamic_pointer_cast<AirPortTrafficDetailVC>(g.top());
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->title(), "机场巴士");
    ASSERT_EQ(lines->trafficArray().size(), 2u);
    for (const char* text : {"线路名", "起点站", "终点站", "营业时间", "机场一线", "06:00-23:00"})
        EXPECT_TRUE(g.h.driver.find(text)) << text;
    auto asked = g.h.host.requestsTo(hostsim::kAirportTrafficListPath).at(0);
    // The terminal sent is T2, picked by the traveller one screen earlier, and not the first
    // terminal of the airport.
    EXPECT_EQ(asked.field("terId"), "SHA2");
    EXPECT_EQ(asked.field("trafficTypeId"), "1");

    ASSERT_TRUE(g.h.driver.selectRow("机场一线"));
    g.idle();
    auto line = std::dynamic_pointer_cast<AirPortTrafficNextVC>(g.top());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->title(), "机场一线");
    ASSERT_TRUE(line->nameArray());
    EXPECT_EQ(line->nameArray()->at(0), "虹桥T2") << "the start stop comes as \"trafficForm\"";
    EXPECT_EQ(line->titleArray(), (std::vector<std::string>{"起点站", "终点站", "停靠站", "首班车", "末班车"}));
    auto table = line->myTableView();
    // Row 2 holds the stops, whose text is too long for one line, so the row grows beyond 44
    // points. Row 3, the first bus, fits and keeps the usual height.
    EXPECT_GT(table->rectForRow({0, 2}).size.height, 44) << "the stops wrap";
    EXPECT_EQ(table->rectForRow({0, 3}).size.height, 44);
}

// What the probe of a page opens, by the page's answer.
TEST(AirportTerminals, APageIsProbedBeforeItOpens) {
    // The name does three jobs: it is the type's id, it ends the row title, and for the numbered
    // cases it ends the page address too.
    struct Case {
        std::string name, path;
        bool opens;
    };
    // Status 400 opens the page while 401, 404 and 500 do not, so the rule is not simply that
    // every 4xx status is refused. A refused connection ends on the same error screen.
    const Case cases[] = {
        {"200", "{root}airportguide/page/200", true},  {"400", "{root}airportguide/page/400", true},
        {"401", "{root}airportguide/page/401", false}, {"404", "{root}airportguide/page/404", false},
        {"500", "{root}airportguide/page/500", false}, {"refused", hostsim::kAirportRefusedAddress, false},
    };
    auto types = nlohmann::json::array();
    for (const auto& c : cases) types.push_back({{"trafficTypeId", c.name}, {"trafficTypeName", "页面" + c.name}, {"isHtmlContent", "1"}, {"url", c.path}});
    GuideOptions o;
    // The pages are listed under the first terminal, so they are on show at once without a change
    // of segment.
    o.guide = guidetest::guideWith("traffic", "SHA/SHA1", types);
    GuideHost g(o);
    ASSERT_TRUE(g.open());
    auto screen = g.openEntry("airPortTraffic");
    ASSERT_TRUE(screen);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(g.h.driver.selectRow("页面" + c.name)) << g.h.driver.lastError();
        // Both outcomes put another screen on top, so leaving the list is the sign that the probe
        // has been answered.
        ASSERT_TRUE(g.leaves(screen));
        if (c.opens) {
            auto web = std::dynamic_pointer_cast<CommonWebViewController>(g.top());
            ASSERT_TRUE(web);
            EXPECT_EQ(web->urlString(), g.url("airportguide/page/" + c.name));
            EXPECT_EQ(web->title(), "页面" + c.name);
        } else {
            auto error = std::dynamic_pointer_cast<ResponseErrorViewController>(g.top());
            ASSERT_TRUE(error);
            // The error screen is titled after the guide's section and not after the row tapped.
            EXPECT_EQ(error->title(), "机场交通");
            EXPECT_EQ(error->text_Lab()->text(), "客官，服务器开小差了\n请稍后再试...");
        }
        ASSERT_TRUE(g.back());
        // The very same list must be back on top, because the next case selects its row there.
        ASSERT_EQ(g.top(), screen);
    }

    // A facility page behind a redirect opens where it led; a numeric id is written as text.
    ASSERT_TRUE(g.back());
    ASSERT_TRUE(g.openEntry("airPortFacilities"));
    ASSERT_TRUE(g.h.driver.tap("T2航站楼"));
    g.idle();
    const auto facilities = g.top();
    ASSERT_TRUE(g.h.driver.selectRow("母婴室"));
    ASSERT_TRUE(g.leaves(facilities));
    auto web = std::dynamic_pointer_cast<CommonWebViewController>(g.top());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->title(), "母婴室");
    // The address is the one reached after the redirect, not the one the client first asked for.
    EXPECT_EQ(web->urlString(), g.url("airportguide/page/facility-11"));
    ASSERT_TRUE(g.back());
    ASSERT_TRUE(g.h.driver.selectRow("吸烟室"));
    ASSERT_TRUE(g.leaves(facilities));
    web = std::dynamic_pointer_cast<CommonWebViewController>(g.top());
    ASSERT_TRUE(web);
    // The sample gives this facility's id as a number; it has to end up as plain digits in the
    // query.
    EXPECT_EQ(web->urlString(), g.url("ZOzedevidIruvurir/m/airPort/getServiceDetailHtml?detailId=12"));
}

// A page that answers after the traveller has moved on opens nothing: not over the screen
// that came on top, nor for a screen already closed.
TEST(AirportTerminals, ALateProbeAnswerOpensNothing) {
    // The two rounds differ in what the traveller does during the probe: another screen is put on
    // top, or the list itself is closed.
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "covered");
        auto release = std::make_shared<std::promise<void>>();
        auto held = std::make_shared<std::shared_future<void>>(release->get_future().share());
        GuideOptions o;
        o.guide = guidetest::guideWith(
            "traffic", "SHA/SHA1",
            {{{"trafficTypeId", "9"}, {"trafficTypeName", "慢页面"}, {"isHtmlContent", "1"}, {"url", "{root}airportguide/slow"}}});
        o.routes = [held](hostsim::FakeHost& host) {
            host.route("GET", "airportguide/slow", [held](const hostsim::Request&) {
                // The page stays unanswered until the test lets it go, and for ten seconds at
                // most.
                held->wait_for(std::chrono::seconds(10));
                return hostsim::Reply::text(200, "<html></html>");
            });
        };
        GuideHost g(o);
        ASSERT_TRUE(g.open());
        auto screen = g.openEntry("airPortTraffic");
        ASSERT_TRUE(screen);
        ASSERT_TRUE(g.h.driver.selectRow("慢页面"));
        // The depth is noted while the list is on top and before anything is moved, so both rounds
        // are measured from the same point.
        const auto depth = g.h.nav().viewControllers().size();
        auto other = std::make_shared<ResponseErrorViewController>();
        // The indicator keeps a finger off the back button: closed as the button would close it.
        if (closed) std::static_pointer_cast<MyNavigationViewController>(screen)->backPrePage(nullptr);
        else g.h.nav().push(other, false);
        // The test gives up its own hold on the list. In the closed round a late answer can then
        // meet a screen that no longer exists.
        screen.reset();
        g.h.driver.settle();
        release->set_value();
        // Waits until the host has recorded the probe, so that the checks below are not made
        // before there was anything to answer.
        g.h.driver.waitUntil([&] { return g.h.host.requestsTo("airportguide/slow").size() == 1; });
        g.idle();
        // Time is moved on as well, so a screen opened with a delay would show up in the depth.
        g.h.driver.advance(1);
        // With a depth of 2, for example, closing must leave 1 and covering must leave 3. One more
        // in either round would be the page opened by the late answer.
        EXPECT_EQ(g.h.nav().viewControllers().size(), closed ? depth - 1 : depth + 1);
        EXPECT_EQ(g.top()->className(), closed ? "TabBarController" : "ResponseErrorViewController");
        if (!closed) {
            EXPECT_EQ(g.top(), other);
        }
    }
}

// The same two screens serve dining and lodging, but the facts they choose differ: dining shows
// hours and kind of shop, lodging shows telephone and price, and both end with the place.
TEST(AirportTerminals, ShopsAndLodging) {
    GuideHost g;
    ASSERT_TRUE(g.open());
    ASSERT_TRUE(g.openEntry("hotelAndShopping"));
    ASSERT_TRUE(g.h.driver.tap("T2航站楼"));
    g.idle();
    struct Case {
        std::string type, shop, rowLine;
        std::vector<std::string> facts;
    };
    // The row line tells the two kinds apart in the list already, with opening hours for dining
    // and the telephone for lodging.
    const Case cases[] = {
        {"餐饮", "云上咖啡", "营业时间：07:00-22:00", {"营业时间:", "07:00-22:00", "商户类型:", "餐饮", "位  置:", "T2 二层 D12"}},
        {"酒店", "空港宾馆", "电话：021-51110000", {"电  话:", "021-51110000", "价  格:", "380元起", "位  置:", "T2 P8停车场旁"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(g.h.driver.selectRow(c.type));
        g.idle();
        auto shops = std::dynamic_pointer_cast<ShoppingDetailViewController>(g.top());
        ASSERT_TRUE(shops);
        EXPECT_EQ(shops->title(), c.type);
        ASSERT_EQ(shops->shopList().size(), 1u);
        EXPECT_TRUE(g.h.driver.find(c.rowLine)) << c.rowLine;
        EXPECT_EQ(shops->myTableView()->rectForRow({0, 0}).size.height, 81);
        ASSERT_TRUE(g.h.driver.tap(c.shop));
        g.idle();
        auto detail = std::dynamic_pointer_cast<MoreShoppingViewController>(g.top());
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->title(), c.shop);
        // Headings and values alternate, in the order in which they stand on the screen, so a
        // value under the wrong heading fails the comparison.
        const std::vector<std::string> shown = {detail->labTitle1->text(), detail->labStr1->text(), detail->labTitle2->text(),
                                                detail->labStr2->text(),   detail->labTitle3->text(), detail->labStr3->text()};
        EXPECT_EQ(shown, c.facts);
        EXPECT_FALSE(detail->descriptionView->text().empty());
        // One step leaves the shop and the next leaves the list of shops, so the following case
        // finds the kinds again.
        ASSERT_TRUE(g.back());
        ASSERT_TRUE(g.back());
    }
    auto detailAsked = g.h.host.requestsTo(hostsim::kAirportShopDetailPath);
    ASSERT_EQ(detailAsked.size(), 2u);
    // The requests stand in the order of the cases, so index 1 belongs to the lodging. Its detail
    // request must carry both the kind and the id of the record tapped.
    EXPECT_EQ(detailAsked[1].field("type"), "2");
    EXPECT_EQ(detailAsked[1].field("shopAndHotelId"), "h1");
}

} // namespace
