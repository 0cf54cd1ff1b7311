/*
 * Drives the flight results screen against a simulated host: each test fills the query form
 * through a link, searches, then taps rows, strip days or buttons and checks both the screen and
 * the requests that reached the host. The outbound and return lists share one query object, whose
 * querytype (0 outbound, 1 return) and dates tell which leg is current. Answers to be held, failed
 * or rewritten are arranged before the action that asks for them. Answers arrive asynchronously,
 * so a test waits for a visible effect before it checks the result.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "classes/account/LoginViewController.h"
#include "classes/account/User.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/flights/booking/OrderInfoViewController.h"
#include "classes/flights/search/FlightResultCells.h"
#include "classes/flights/watch/Bespeak.h"
#include "classes/refdata/calendar/ZQCalendarGridView.h"
#include "classes/refdata/calendar/ZQCalendarViewController.h"
#include "hostsim/Reply.h"
#include "platform/net/kit/OperationQueue.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "tests/classes/flights/query/FlightScreensHost.h"

namespace {

using flightscreens::FlightScreens;
using hostsim::FlightSearchHost;
using nlohmann::json;

// Adds the traveller's steps on the results list to the shared fixture. The helpers take table
// rows, which match flight indexes only while no flight is unfolded: with flight f open, row f + 1
// is its header and row f + 2 its first fare.
class FlightResultsScreenTest : public FlightScreens {
protected:
    // PEK to SHA, one way or round trip, searched from the form.
    std::shared_ptr<FlightDisplayViewController> search(bool roundTrip, int backDay = 5) {
        // The strip tests count on the outbound being day(3): it is selected at strip row 3, and
        // row 4 is day(4). The back date alone makes the link a round trip, so backDay has no
        // effect on a one-way search.
        json link = {{"FromCityForJump", "PEK"}, {"ToCityForJump", "SHA"}, {"GoDateForJump", day(3)}};
        if (roundTrip) link["BackDateForJump"] = day(backDay);
        openQuery(true, link);
        return searchFromForm();
    }
    std::shared_ptr<ui::TableViewCell> row(const std::shared_ptr<FlightDisplayViewController>& r, int i) {
        auto& t = *r->flightTableView();
        // Asks the controller for the cell directly, so the row is checked as the controller fills
        // it for the table.
        return r->cellForRow(t, {0, i});
    }
    bool tapRow(const std::shared_ptr<FlightDisplayViewController>& r, int i) {
        return app->driver.selectRow(r->flightTableView(), 0, i);
    }
    // The first flight that can be booked through one of its fares.
    int bookableRow(const std::shared_ptr<FlightDisplayViewController>& r) {
        // The result is a flight index, usable as a table row only while nothing is unfolded. It
        // is -1 when no flight qualifies, so callers check it before use. moreCabins can be null
        // and is tested before it is read.
        const auto& flights = r->curFlightsArray();
        for (std::size_t i = 0; i < flights.size(); ++i)
            if (flights[i].isBookable() && flights[i].moreCabins && !flights[i].moreCabins->empty())
                return static_cast<int>(i);
        return -1;
    }
    void pickFare(const std::shared_ptr<FlightDisplayViewController>& r) {
        // A failed ASSERT in here returns from this helper only; the calling test goes on and
        // meets an unchanged screen at its next wait or check.
        const int f = bookableRow(r);
        ASSERT_GE(f, 0);
        ASSERT_TRUE(tapRow(r, f)) << app->driver.lastError();
        // With the flight at row 2, its header unfolds at row 3 and the first fare is at row 4.
        ASSERT_TRUE(tapRow(r, f + 2)) << app->driver.lastError(); // the first fare under the header
    }
    // A finger on the strip over that day.
    bool tapStripDay(const std::shared_ptr<FlightDisplayViewController>& r, int index) {
        auto strip = r->horizentalTableView();
        auto cell = strip->cellForIndexPath(ui::IndexPath{0, index});
        // There may be no cell for the index; the caller then gets false instead of a tap at a
        // wrong place.
        if (!cell) return false;
        // The tap is made only once loading has ended, so a test must not hold an answer the
        // screen is already waiting for when it calls this.
        waitFor([&] { return !loadingShown(); });
        // The cell's frame is in the strip's scrolled content, while the tap point is relative to
        // the visible strip. A cell at x = 240, 60 wide, under an offset of 120 is tapped at 240 -
        // 120 + 30 = 150.
        const double x = cell->frame().origin.x - strip->contentOffet().x + cell->frame().width() / 2;
        const bool ok = app->driver.tapAt(strip, {x, 15});
        app->driver.advance(0.05); // the strip reports a tap a moment later
        // True means that the finger reached the strip, not that the day was accepted: a refused
        // return day gives true as well.
        return ok;
    }
    static std::vector<std::string> takeoffs(const std::shared_ptr<FlightDisplayViewController>& r) {
        // The times stay text, so the sorted checks compare them character by character. That
        // agrees with the clock only for texts of equal width: "09:05" sorts before "10:00", but
        // "9:05" would sort after it.
        std::vector<std::string> out;
        for (const auto& f : r->curFlightsArray()) out.push_back(f.takeoffTime);
        return out;
    }
};

TEST_F(FlightResultsScreenTest, ShowsTheLegWithItsStripAndSortBar) {
    auto r = search(false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->title(), "北京 → 上海");
    ASSERT_FALSE(r->curFlightsArray().empty());
    auto times = takeoffs(r);
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << "take-off order at first";
    EXPECT_EQ(r->horizentalTableView()->selectedIndexPath()->row, 3) << "the leg's day is selected in the strip";
    ASSERT_TRUE(r->priceCalendarButton());
    EXPECT_EQ(r->priceCalendarButton()->titleLabel()->textAlignment(), ui::TextAlignment::Right);
    EXPECT_EQ(r->priceCalendarButton()->contentHorizontalAlignment(), ui::ContentHorizontalAlignment::Right);
    // The two bottom bars are alternatives: the one for Chinese is shown here and the other stays
    // hidden.
    EXPECT_FALSE(r->bottom1View()->isHidden());
    EXPECT_TRUE(r->bottom2View()->isHidden());

    auto cell = std::dynamic_pointer_cast<FlightDisplayCell>(row(r, 0));
    ASSERT_TRUE(cell);
    const Flight& first = r->curFlightsArray().front();
    EXPECT_EQ(cell->departureTimeLabel->text(), first.takeoffTime);
    EXPECT_EQ(cell->arrivalAirportLabel->text(), first.toAirport);
    EXPECT_EQ(cell->displayPriceLabel->text(), first.priceDisplay);
    EXPECT_EQ(cell->displayPriceLabel->frame().origin.y, 15) << "yuan in Chinese";
    EXPECT_FALSE(cell->aboutPrice->isHidden());
    EXPECT_EQ(r->heightForRow(*r->flightTableView(), {0, 0}), 76);
}

// The sort bar and the sort pop-up are set off by thin lines in their own blue-grey.
TEST_F(FlightResultsScreenTest, SortBarLinesAreSeparatorsInBlueGrey) {
    auto r = search(false);
    ASSERT_TRUE(r);
    const auto lines = r->separatorLines();
    ASSERT_EQ(lines.size(), 7u);
    // Taken once while the pop-up is closed, so the pop-up's lines must exist in the list above
    // and yet be missing here.
    const auto shown = app->driver.visibleViews();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "line " << i);
        ASSERT_TRUE(lines[i]);
        EXPECT_EQ(lines[i]->backgroundColor(), ui::Color::rgb(170, 178, 196));
        EXPECT_TRUE(lines[i]->layer().masksToBounds()) << "drawn as a separator";
        EXPECT_EQ(lines[i]->layer().shadowColor(), ui::Color::black());
        // Some lines may lie flat and others stand upright, so the smaller side is taken as the
        // thickness.
        EXPECT_LE(std::min(lines[i]->frame().width(), lines[i]->frame().height()), 1);
        const bool onScreen = std::find(shown.begin(), shown.end(), lines[i]) != shown.end();
        EXPECT_EQ(onScreen, i == 0 || i == 2) << "only the Chinese bar's lines show until the pop-up opens";
    }
    EXPECT_EQ(lines[0]->superview(), r->bottom1View());
    EXPECT_EQ(lines[0]->frame().width(), r->bottom1View()->frame().width()) << "the bar's top edge";
}

TEST_F(FlightResultsScreenTest, FlightsUnfoldIntoFaresAndFold) {
    auto r = search(false);
    const int f = bookableRow(r);
    ASSERT_GE(f, 0);
    // A copy, so the later comparisons do not depend on what the taps do to the controller's list.
    const Flight flight = r->curFlightsArray()[static_cast<std::size_t>(f)];
    const int flights = static_cast<int>(r->curFlightsArray().size());
    // The rows that unfolding adds: one header plus the fares. With f = 1 and three fares, c is 4:
    // the header is row 2, the fares are rows 3 to 5, and the next flight is row f + c + 1 = 6.
    const int c = static_cast<int>(flight.moreCabins->size()) + 1;
    ASSERT_TRUE(tapRow(r, f)) << app->driver.lastError();
    EXPECT_EQ(r->selectedIndexPath(), f);
    EXPECT_EQ(r->numberOfRows(*r->flightTableView(), 0), flights + c);
    auto header = std::dynamic_pointer_cast<FlightCabinHeaderCell>(row(r, f + 1));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->cabinNameLabel->text(), flight.NO0);
    EXPECT_EQ(r->heightForRow(*r->flightTableView(), {0, f + 1}), 30);
    auto fareRow = std::dynamic_pointer_cast<FlightCabinCell>(row(r, f + 2));
    ASSERT_TRUE(fareRow);
    EXPECT_EQ(fareRow->cabinTitleLabel->text(), flight.moreCabins->front().cabinDisName);
    EXPECT_EQ(fareRow->priceLabel->text(), flight.moreCabins->front().cabinPriceDisplay);
    auto arrow = std::dynamic_pointer_cast<FlightDisplayCell>(row(r, f));
    EXPECT_NE(arrow->imgView->transform(), ui::AffineTransform::identity()) << "the unfolded flight's arrow turns";

    ASSERT_TRUE(tapRow(r, f + 1)) << app->driver.lastError();
    EXPECT_EQ(r->selectedIndexPath(), f) << "the header does nothing";
    ASSERT_TRUE(tapRow(r, f)) << app->driver.lastError();
    EXPECT_FALSE(r->selectedIndexPath());
    EXPECT_EQ(r->numberOfRows(*r->flightTableView(), 0), flights);
    // The last flight has none below it, so this step runs only when there is a next one to tap.
    if (f + 1 < flights) {
        ASSERT_TRUE(tapRow(r, f)) << app->driver.lastError();
        ASSERT_TRUE(tapRow(r, f + c + 1)) << app->driver.lastError(); // the next flight, below the fares
        // The selection is kept as a flight index, not as the tapped table row: the c rows of the
        // open fares no longer count, so row f + c + 1 becomes f + 1.
        EXPECT_EQ(r->selectedIndexPath(), f + 1);
    }
}

TEST_F(FlightResultsScreenTest, SortKeysToggleAndCollapse) {
    auto r = search(false);
    // Opens a flight first, so that the first sort has something to fold.
    ASSERT_TRUE(tapRow(r, 0));
    struct Step {
        int tag, sortType;
    };
    // Tapping the current key again flips its direction: 1 and 0 for tag 1, 4 and 5 for tag 3.
    // Coming back to a key starts it afresh, so tag 3, left at 5 before the tap on tag 2, gives 4
    // again and not 5.
    for (auto [tag, type] : {Step{1, 1}, Step{1, 0}, Step{3, 4}, Step{3, 5}, Step{2, 2}, Step{3, 4}}) {
        ASSERT_TRUE(app->driver.tap(r->sortButton(tag))) << app->driver.lastError();
        EXPECT_EQ(r->sortType(), type) << "tag " << tag;
        EXPECT_FALSE(r->selectedIndexPath()) << "every sort collapses";
        EXPECT_TRUE(r->sortButton(tag)->isSelected());
    }
    std::vector<double> prices;
    for (const auto& f : r->curFlightsArray()) prices.push_back(f.minCabinPrice);
    auto times = takeoffs(r);
    // The loop ended on tag 3, so the first tap only returns to the take-off order and the second
    // one reverses it.
    ASSERT_TRUE(app->driver.tap(r->sortButton(1)));
    ASSERT_TRUE(app->driver.tap(r->sortButton(1)));
    times = takeoffs(r);
    // Read from the back, the times must not fall, so flights that leave at the same time are
    // allowed.
    EXPECT_TRUE(std::is_sorted(times.rbegin(), times.rend())) << "take-off time reversed";
}

// A strip day re-runs the flights and the strip; the indicator waits for both answers.
TEST_F(FlightResultsScreenTest, StripDayReRunsBothAndWaitsForBoth) {
    auto r = search(false);
    const auto flightsBefore = host.requestsTo(FlightSearchHost::kFlightsPath).size();
    // Held only after the first search, so that it is the re-run's strip answer that waits while
    // the flights' answer comes through.
    fs->hold(FlightSearchHost::kMinPricePath);
    ASSERT_TRUE(tapStripDay(r, 4))
        << app->driver.lastError();
    waitFor([&] { return host.requestsTo(FlightSearchHost::kFlightsPath).size() > flightsBefore; });
    // Either an emptied list or flights of the new day will do; what must be gone is the old day's
    // list.
    waitFor([&] { return r->curFlightsArray().empty() || r->curFlightsArray().front().date == day(4); });
    EXPECT_TRUE(loadingShown()) << "the strip has not answered yet";
    // The right bar button is away while either answer is outstanding and is back once both are
    // in, as the end of the test checks.
    EXPECT_FALSE(r->navigationItem().rightBarButtonItem());
    fs->release(FlightSearchHost::kMinPricePath);
    waitFor([&] { return !loadingShown(); });
    EXPECT_EQ(r->curFlightFilterArg()->firstDate, day(4));
    auto selected = r->horizentalTableView()->selectedIndexPath();
    ASSERT_TRUE(selected);
    // The day is looked up through the selected row and not at row 4, because the reloaded strip
    // may show the chosen day at another position.
    EXPECT_EQ(r->minPriceArray().at(static_cast<std::size_t>(selected->row)).value("date", ""), day(4));
    EXPECT_TRUE(r->navigationItem().rightBarButtonItem());
}

// A strip that could not be loaded offers "刷新列表", which asks for it again.
TEST_F(FlightResultsScreenTest, AFailedStripOffersARefresh) {
    // Must come before the search, since opening the results already asks for the strip. It fails
    // one request, so the refresh below gets a normal answer.
    fs->failNext(FlightSearchHost::kMinPricePath, hostsim::Reply::status(500));
    auto r = search(false);
    waitFor([&] { return !loadingShown(); });
    ASSERT_TRUE(r->refreshMinButton()) << app->driver.dump();
    ASSERT_FALSE(r->refreshMinButton()->isHidden());
    const auto asked = host.requestsTo(FlightSearchHost::kMinPricePath).size();
    ASSERT_TRUE(app->driver.tap("刷新列表")) << app->driver.lastError();
    // The indicator may not be up yet right after the tap, so its absence alone would end the wait
    // too soon; the count shows that the new request has really gone out.
    waitFor([&] { return host.requestsTo(FlightSearchHost::kMinPricePath).size() > asked && !loadingShown(); });
    waitFor([&] { return r->minPriceArray().is_array() && !r->minPriceArray().empty(); });
    EXPECT_TRUE(r->refreshMinButton()->isHidden());
}

// A day the strip shows without a fare ("-") has no flights: choosing it asks for none.
TEST_F(FlightResultsScreenTest, ADayWithoutAFareAsksForNoFlights) {
    // The local name hides the fixture's search() helper, hence this->search() further down. The
    // handler captures this copy and still builds a normal reply through it before changing one
    // day.
    auto search = fs;
    host.route(FlightSearchHost::kMinPricePath, [search](const hostsim::Request& req) {
        json days = json::parse(search->minPrices(req).body);
        // Both the price and its display text become "-". Index 4 is the day after the selected
        // one, so the first search, which is for index 3, still finds flights.
        if (days.is_array() && days.size() > 4) days[4]["price"] = days[4]["priceDisplay"] = "-"; // the day after
        return hostsim::Reply::json(days);
    });
    auto r = this->search(false);
    const int none = 4;
    ASSERT_TRUE(r->minPriceArray().is_array() && r->minPriceArray().size() > 4u);
    ASSERT_EQ(r->minPriceArray()[none].value("price", ""), "-");
    const auto flightsBefore = host.requestsTo(FlightSearchHost::kFlightsPath).size();
    ASSERT_TRUE(tapStripDay(r, none)) << app->driver.lastError();
    waitFor([&] { return !loadingShown(); });
    // A request could still start a moment after the tap, so the screen is run until idle before
    // the counts are compared.
    app->driver.runUntilIdle();
    EXPECT_EQ(host.requestsTo(FlightSearchHost::kFlightsPath).size(), flightsBefore);
}

TEST_F(FlightResultsScreenTest, OneWayPickSignedOutPassesTheLoginGate) {
    auto r = search(false);
    pickFare(r);
    app->driver.settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<LoginViewController>(top()));
    login();
    // The interrupted booking goes on by itself after the sign-in; the fare is not tapped a second
    // time.
    waitFor([&] { return std::dynamic_pointer_cast<OrderInfoViewController>(top()) != nullptr; });
    auto fillIn = std::dynamic_pointer_cast<OrderInfoViewController>(top());
    EXPECT_TRUE(fillIn->jumpFromLoginView());
    auto info = fillIn->orderInfo();
    ASSERT_TRUE(info);
    // The same object and not an equal one: the list and the fill-in screen work on one shared
    // order.
    EXPECT_EQ(info, OrderInfo::getInstance());
    EXPECT_EQ(info->flightType, 0);
    // The fill-in screen counts its passengers afresh when it appears: none are chosen yet.
    EXPECT_EQ(info->adultNum, 0);
    ASSERT_TRUE(info->fromFlight && info->fromFlight->chooseCabin);
    EXPECT_FALSE(info->fromFlight->chooseCabin->cabinName.empty());
    // The sign-in's own follow-up requests end before the next test resets the network.
    waitFor([] { return !net::kit::OperationQueue::isNetworkActivityVisible(); });
    app->nav->popToRoot(false);
    app->driver.settle();
}

TEST_F(FlightResultsScreenTest, RoundTripSearchesTheReturnLegThenBooksBoth) {
    // Only sets the flag, so that picking a fare does not stop at the login screen.
    User::sharedInstance()->setIsLoggedIn(true);
    auto out = search(true, 3); // back on the outbound day: the strip shows earlier days
    // Taken before the pick, because the return list is pushed on top of the outbound one and has
    // to be found at depth + 1.
    const auto depth = app->nav->viewControllers().size();
    pickFare(out);
    auto back = waitForResults(depth + 1);
    ASSERT_NE(back, out);
    EXPECT_EQ(back->title(), "上海 → 北京");
    // Being one object, a date or leg changed on the return list is changed for the outbound list
    // too; the checks after going back rely on that.
    EXPECT_EQ(back->curFlightFilterArg(), out->curFlightFilterArg()) << "one shared query";
    EXPECT_EQ(back->curFlightFilterArg()->querytype, 1);
    ASSERT_FALSE(back->curFlightsArray().empty());
    EXPECT_EQ(back->curFlightsArray().front().fromCityThreeCode, "SHA");

    // A return day before the booked outbound flight is refused.
    ASSERT_TRUE(tapStripDay(back, 1)) << app->driver.lastError();
    EXPECT_EQ(takeAlert(), "返程日期不能在去程之前!");
    // The alert alone is not enough: the refused day must not stay in the shared query, where
    // later requests would pick it up. Row 3 is the return day, day(3), so row 1 lies before the
    // outbound.
    EXPECT_EQ(back->curFlightFilterArg()->secondDate, day(3));
    EXPECT_EQ(back->horizentalTableView()->selectedIndexPath()->row, 3) << "the return day is marked again";

    pickFare(back);
    waitFor([&] { return std::dynamic_pointer_cast<OrderInfoViewController>(top()) != nullptr; });
    auto info = std::dynamic_pointer_cast<OrderInfoViewController>(top())->orderInfo();
    EXPECT_EQ(info->flightType, 1);
    // fromFlight is the whole outbound flight and toFlight the whole return flight, not the two
    // ends of one journey.
    EXPECT_EQ(info->fromFlight->fromCityThreeCode, "PEK");
    EXPECT_EQ(info->toFlight->fromCityThreeCode, "SHA");

    // The fill-in screen's own loading (fares, products, the SMS requirement) ends first; for a
    // traveller only marked signed in, the host may refuse it, and a person dismisses that alert.
    waitFor([] { return !net::kit::OperationQueue::isNetworkActivityVisible(); });
    app->driver.settle();
    // The result is not checked, since the alert may or may not be there.
    app->driver.tapAlertButton(0);
    // Back from the return list turns the shared query to the outbound leg again.
    app->nav->pop(false);
    app->driver.settle();
    app->driver.tapAlertButton(0);
    // The second step back: the pop above left the fill-in screen, and this one leaves the return
    // list.
    ASSERT_TRUE(app->driver.back()) << app->driver.lastError() << app->driver.dump();
    EXPECT_EQ(out->curFlightFilterArg()->querytype, 0);
}

// On the return leg the price calendar offers the return's days and a day chosen there is
// searched as the new return.
TEST_F(FlightResultsScreenTest, PriceCalendarOnTheReturnLegChoosesTheReturn) {
    User::sharedInstance()->setIsLoggedIn(true);
    auto out = search(true, 5);
    const auto depth = app->nav->viewControllers().size();
    pickFare(out);
    auto back = waitForResults(depth + 1);
    ASSERT_TRUE(back);
    // Both lists have to be in before the return days are read below, and the right bar button
    // comes back only then.
    waitFor([&] { return !loadingShown() && back->navigationItem().rightBarButtonItem() != nullptr; });
    std::string want;
    // The dates are compared as text. A day after day(6) cannot be the day(5) already searched, so
    // choosing it must start a new search, and a day without a displayed price is passed over.
    for (const auto& d : back->canSelQueryBackDates())
        if (d.value("date", "") > day(6) && d.contains("priceDisplay")) {
            want = d["date"];
            break;
        }
    ASSERT_FALSE(want.empty()) << back->canSelQueryBackDates().dump();
    ASSERT_TRUE(app->driver.tap(app->driver.findById("priceCalendarButton"))) << app->driver.lastError();
    waitFor([&] { return std::dynamic_pointer_cast<ZQCalendarViewController>(top()) != nullptr && !loadingShown(); });
    app->driver.settle();
    auto picker = std::dynamic_pointer_cast<ZQCalendarViewController>(top());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->curDateModeValue(), 2) << "the return's calendar";
    auto cell = calendarDay(want);
    ASSERT_TRUE(cell) << want;
    ASSERT_TRUE(app->driver.tap(cell)) << app->driver.lastError();
    app->driver.advance(1);
    app->driver.settle();
    // The picker must lead back to the same return list, not to a new one, and that list then
    // searches again.
    waitFor([&] { return top() == back && !loadingShown(); });
    EXPECT_EQ(back->curFlightFilterArg()->secondDate, want);
    EXPECT_EQ(back->curFlightFilterArg()->firstDate, day(3)) << "the outbound stays";
    ASSERT_FALSE(back->curFlightsArray().empty());
    EXPECT_EQ(back->curFlightsArray().front().date, want);
}

// Asked for the lowest cabin, a flight does not unfold into fares: a tap books its cheapest fare.
TEST_F(FlightResultsScreenTest, LowestCabinModeBooksTheCheapestFareAtOnce) {
    User::sharedInstance()->setIsLoggedIn(true);
    auto r = search(false);
    // Set on the query after the search: the mode is read when a row is tapped, so the flights
    // already listed serve for the test.
    r->curFlightFilterArg()->cabin = "1";
    const int f = bookableRow(r);
    ASSERT_GE(f, 0);
    const Flight flight = r->curFlightsArray()[static_cast<std::size_t>(f)];
    // One tap on the flight row is enough here, where the normal mode needs a second one on a
    // fare.
    ASSERT_TRUE(tapRow(r, f)) << app->driver.lastError();
    waitFor([&] { return std::dynamic_pointer_cast<OrderInfoViewController>(top()) != nullptr; });
    auto info = std::dynamic_pointer_cast<OrderInfoViewController>(top())->orderInfo();
    ASSERT_TRUE(info->fromFlight && info->fromFlight->chooseCabin);
    // The chosen cabin must carry the flight's own lowest name and price, since no fare row was
    // tapped to supply them.
    EXPECT_EQ(info->fromFlight->chooseCabin->cabinName, flight.minCabinName);
    EXPECT_EQ(info->fromFlight->chooseCabin->salePrice, flight.minCabinPrice);
    waitFor([] { return !net::kit::OperationQueue::isNetworkActivityVisible(); });
    app->driver.settle();
    app->driver.tapAlertButton(0);
}

// Watching a fare: days above the cap read "--" on the strip, and choosing one says that no
// flight meets the watch instead of searching.
TEST_F(FlightResultsScreenTest, FareWatchModeKeepsToThePriceCap) {
    auto r = search(false);
    auto watch = std::make_shared<Bespeak>();
    // The cap is text like the other query values; 1 is low enough for the fare of the strip's row
    // 4 to exceed it.
    watch->topPrice = "1";
    r->setBespeak(watch);
    r->curFlightFilterArg()->bookSpeak = "bookSpeak";
    // The strip was filled before the watch was set, so it has to ask for its cells again to apply
    // the cap.
    r->horizentalTableView()->reloadData();
    app->driver.settle();
    const auto shown = std::dynamic_pointer_cast<MinPriceCell>(r->horizentalTableView()->cellForIndexPath(ui::IndexPath{0, 4}));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->priceLabel->text(), "--");
    const auto flightsBefore = host.requestsTo(FlightSearchHost::kFlightsPath).size();
    ASSERT_TRUE(tapStripDay(r, 4)) << app->driver.lastError();
    EXPECT_EQ(takeAlert(), "您所查询的日期没有符合您预约条件的航班,请选择其他日期查询!");
    EXPECT_EQ(host.requestsTo(FlightSearchHost::kFlightsPath).size(), flightsBefore);
    // The flights of the day shown before are cleared too, so the list does not contradict the
    // newly chosen day.
    EXPECT_TRUE(r->curFlightsArray().empty());
}

// A failed return-leg search says why; the outbound list stays on the outbound leg.
TEST_F(FlightResultsScreenTest, FailedReturnSearchShowsItsOwnText) {
    User::sharedInstance()->setIsLoggedIn(true);
    auto out = search(true);
    // Set only after the outbound search has its answer; earlier, that search would use up the
    // single failure and the return search would succeed.
    fs->failNext(FlightSearchHost::kFlightsPath, hostsim::Reply::json({{"statusCode", "N"}, {"statusDescription", "系统繁忙"}}));
    const auto depth = app->nav->viewControllers().size();
    pickFare(out);
    waitFor([&] { return !loadingShown(); });
    EXPECT_EQ(takeAlert(), "系统繁忙");
    // An unchanged depth shows that no empty return list was pushed.
    EXPECT_EQ(app->nav->viewControllers().size(), depth);
    // The pick turns the query to the return leg, so a failure has to turn it back, or the
    // outbound list would be left with the return's querytype.
    EXPECT_EQ(out->curFlightFilterArg()->querytype, 0);
}

// A flight the host marks sold out while it still lists fares cannot be booked through them.
TEST_F(FlightResultsScreenTest, SoldOutFlightCannotBeBooked) {
    auto search = fs;
    host.route(FlightSearchHost::kFlightsPath, [search](const hostsim::Request& r) {
        hostsim::Reply reply = search->flights(r);
        json body = json::parse(reply.body);
        // Only the first flight that lists fares is changed. Its fares stay in the reply, so the
        // flight can still be unfolded and a fare tapped.
        for (auto& f : body["flightQueryList"])
            if (!f["moreCabins"]["listNormCabin"].empty()) {
                f["saleOut"] = "true";
                break;
            }
        return hostsim::Reply::json(body);
    });
    auto r = this->search(false);
    // Looked up by its flags and not by its place in the reply, because the screen puts the
    // flights in its own order.
    int soldOut = -1;
    for (std::size_t i = 0; i < r->curFlightsArray().size() && soldOut < 0; ++i)
        if (r->curFlightsArray()[i].isSaleOut && r->curFlightsArray()[i].moreCabins &&
            !r->curFlightsArray()[i].moreCabins->empty())
            soldOut = static_cast<int>(i);
    ASSERT_GE(soldOut, 0) << "the scripted flight is listed with its fares";
    ASSERT_TRUE(tapRow(r, soldOut)) << app->driver.lastError();
    // The first tap still unfolds the sold-out flight; the refusal comes only with the tap on its
    // first fare, two rows below.
    ASSERT_TRUE(tapRow(r, soldOut + 2)) << app->driver.lastError();
    EXPECT_EQ(takeAlert(), "该航班已售完");
    EXPECT_EQ(top(), r);
    EXPECT_FALSE(std::dynamic_pointer_cast<OrderInfoViewController>(top()));
}

} // namespace
