#pragma once
// The account screens on a device with a manual clock, against the account fixture's host (with
// the saved-passenger service's document types): screens pushed on a plain navigation stack and
// used the way a person uses them.
#include <memory>
#include <optional>
#include <utility>
#include <string>

#include <gtest/gtest.h>

#include "hostsim/protocol/PassengerRoutes.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "tests/classes/account/centre/AccountCentreFixture.h"
#include "tests/support/ScreenHost.h"

namespace centretest {

class AccountScreensFixture : public AccountCentreFixture {
protected:
    void SetUp() override {
        AccountCentreFixture::SetUp();
        passengers = hostsim::installPassengers(host, httptest::testKeys(), protocol);
        passengers->setCardTypes("100", {{{"cardTypeId", "1"}, {"cardTypeName", "身份证"}, {"catdTypeCode", "NI"}},
                                         {{"cardTypeId", "2"}, {"cardTypeName", "护照"}, {"catdTypeCode", "PP"}}});
        passengers->setCardTypes("011", {{{"cardTypeId", "2"}, {"cardTypeName", "Passport"}, {"catdTypeCode", "PP"}}});
        app = std::make_unique<lanyu::testing::ScreenHost>();
        app->driver.settle();
    }
    void TearDown() override {
        app.reset();
        AccountCentreFixture::TearDown();
    }
    ui::testing::Driver& d() { return app->driver; }
    std::shared_ptr<ui::ViewController> top() { return app->nav->topViewController(); }
    template <class Screen>
    std::shared_ptr<Screen> open(std::shared_ptr<Screen> screen) {
        app->nav->push(screen, false);
        d().settle();
        idle();
        return screen;
    }
    std::string alertMessage() {
        auto alert = ui::Application::shared().visibleAlert();
        return alert ? alert->message() : std::string();
    }
    // The message of the alert that comes, answered with `button` (the first one when none is
    // named); "" when none came.
    std::string takeAlert(const std::string& button = {}) {
        d().waitUntil([&] { return ui::Application::shared().visibleAlert() != nullptr; }, 5);
        const std::string m = alertMessage();
        if (ui::Application::shared().visibleAlert()) {
            EXPECT_TRUE(button.empty() ? d().tapAlertButton(0) : d().tapAlertButton(button)) << d().lastError();
        }
        d().settle();
        return m;
    }
    // The title and message of the alert that comes, answered with its first button; nothing
    // when none came (an alert may carry an empty message).
    std::optional<std::pair<std::string, std::string>> takeShownAlert() {
        d().waitUntil([&] { return ui::Application::shared().visibleAlert() != nullptr; }, 5);
        auto alert = ui::Application::shared().visibleAlert();
        if (!alert) return std::nullopt;
        std::pair<std::string, std::string> shown{alert->title(), alert->message()};
        EXPECT_TRUE(d().tapAlertButton(0)) << d().lastError();
        d().settle();
        return shown;
    }
    void idle() { ASSERT_TRUE(lanyu::testing::waitUntilIdle(d())) << d().dump(); }

    foundation::ScopedManualClock clock;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
    std::shared_ptr<hostsim::PassengerHost> passengers;
};

} // namespace centretest
