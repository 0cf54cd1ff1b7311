/*
 * Puts a running application around the base fixture so that tests can push hotel screens and
 * operate them through a driver. SetUp installs the page model and its pages before it creates the
 * application, and TearDown removes the application before the model. The helpers reach the
 * screens through the application, so they work only between the two. They settle the driver and
 * wait for idle, so that a test goes on from a resting screen.
 */
#pragma once
// The hotel screens on a device with a manual clock, against the hotel fixture's host, with
// web pages that record the statements run in them.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "classes/common/Url.h"
#include "classes/services/hotel/HotelOrderListViewController.h"
#include "classes/services/hotel/HotelWebViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageModel.h"
#include "tests/classes/services/hotel/HotelFixture.h"
#include "tests/support/ScreenHost.h"
#include "tests/support/SharedState.h"

namespace hoteltest {

// Pages that remember every statement run in them, with the address of the page.
class RecordingPages : public ui::PageModel {
public:
    std::string evaluate(const ui::WebPage& page, const std::string& url, const std::string& script) override {
        // Recorded before the base class evaluates it, so a statement is kept whatever its answer,
        // and pages still get their usual answers.
        ran.emplace_back(url, script);
        return PageModel::evaluate(page, url, script);
    }
    // The statements run so far that start with `prefix`.
    std::vector<std::string> statements(const std::string& prefix) const {
        std::vector<std::string> out;
        // rfind from position 0 can match only at the start: the prefix "ab" finds "abc" but not
        // "cab". Order and repeats are kept.
        for (const auto& [url, s] : ran)
            if (s.rfind(prefix, 0) == 0) out.push_back(s);
        return out;
    }
    // Pairs of page address and statement, in the order they ran.
    std::vector<std::pair<std::string, std::string>> ran;
};

class HotelScreensFixture : public HotelFixture {
protected:
    void SetUp() override {
        HotelFixture::SetUp();
        // The paging state is shared beyond a single list, so it is dropped before and after each
        // test to keep one test's pages out of the next.
        lanyu::testing::dropShared<HotelOrderListViewController::Paging>();
        pages = std::make_shared<RecordingPages>();
        ui::PageModel::setShared(pages);
        // Each page takes its own path as title, which lets a test tell which one is shown.
        for (const char* path : {"tour3g/index.html", "tour3g/hotel-list.html", "tour3g/hotel-coupon.html",
                                 "tour3g/hotel-paylist.html", "tour3g/hotel-comment.html", "tour3g/hotel-map.html",
                                 "tour3g/hotel-booking.html"})
            addPage(hotelUrl(path), path);
        // Created last, so whatever it loads finds the page model and its pages in place.
        app = std::make_unique<lanyu::testing::ScreenHost>();
        app->driver.settle();
    }
    void TearDown() override {
        // The screens go first, while the page model and the shared state they use still exist.
        app.reset();
        ui::PageModel::setShared(nullptr);
        lanyu::testing::dropShared<HotelOrderListViewController::Paging>();
        HotelFixture::TearDown();
    }
    static std::string hotelUrl(const std::string& path) { return Url::appendToTour3gRootUrl(path); }
    // Needs the model that SetUp creates; the title doubles as the page's text.
    void addPage(const std::string& url, const std::string& title, std::vector<ui::WebLink> links = {},
                 std::map<std::string, std::string> answers = {}) {
        ui::WebPage page;
        page.title = title;
        page.text = title;
        page.links = std::move(links);
        page.scriptAnswers = std::move(answers);
        pages->addPage(url, page);
    }

    ui::testing::Driver& d() { return app->driver; }
    std::shared_ptr<ui::ViewController> top() { return app->nav->topViewController(); }
    // Looks once without waiting; "" means no alert or an alert without a message.
    std::string alertMessage() {
        auto alert = ui::Application::shared().visibleAlert();
        return alert ? alert->message() : std::string();
    }
    // The alert's message, then it is closed with its first button ("" when none came).
    std::string takeAlert() {
        // The result of the wait is not used, since the null check below handles an alert that
        // never came. The message is copied before the tap closes the alert.
        d().waitUntil([&] { return ui::Application::shared().visibleAlert() != nullptr; }, 5);
        auto alert = ui::Application::shared().visibleAlert();
        if (!alert) return "";
        const std::string m = alert->message();
        EXPECT_TRUE(d().tapAlertButton(0)) << d().lastError();
        d().settle();
        return m;
    }
    void idle() { ASSERT_TRUE(lanyu::testing::waitUntilIdle(d())) << d().dump(); }

    // A hotel web screen on the address, its first page loaded.
    std::shared_ptr<HotelWebViewController> openWeb(const std::string& url, std::optional<HotelOrder> order = std::nullopt) {
        auto web = std::make_shared<HotelWebViewController>();
        // The address and the order are set before the push, so the screen has both when it starts
        // to load.
        web->setUrlString(url);
        if (order) web->setHotelOrder(*order);
        app->nav->push(web, false);
        d().settle();
        // A page must be there and loading must be over; not loading alone would also hold before
        // the load began. EXPECT is used because ASSERT cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(d().waitUntil([&] { return web->myWebView()->page().has_value() && !web->myWebView()->isLoading(); }))
            << d().dump();
        idle();
        return web;
    }

    // Members are built before SetUp runs and destroyed in reverse order, so the manual clock is
    // in place before the application and outlives it.
    foundation::ScopedManualClock clock;
    std::shared_ptr<RecordingPages> pages;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
};

} // namespace hoteltest
