#pragma once
// The change screens on a device: the traveller's navigation stack, a manual clock, and web
// pages read from the fake host as the program reads them.
#include <memory>
#include <string>

#include "app/HostPageModel.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/PageModel.h"
#include "tests/classes/flights/change/ChangeFixture.h"
#include "tests/support/ScreenHost.h"

namespace changetest {

class ChangeScreensFixture : public ChangeFixture {
protected:
    void SetUp() override {
        ChangeFixture::SetUp();
        ui::PageModel::setShared(std::make_shared<HostPageModel>());
        app = std::make_unique<lanyu::testing::ScreenHost>();
        app->driver.settle();
    }
    void TearDown() override {
        app.reset();
        ui::PageModel::setShared(nullptr);
        ChangeFixture::TearDown();
    }
    ui::testing::Driver& d() { return app->driver; }
    std::shared_ptr<ui::ViewController> top() { return app->nav->topViewController(); }
    template <class T>
    std::shared_ptr<T> topAs() {
        return std::dynamic_pointer_cast<T>(top());
    }
    std::string alertMessage() {
        auto alert = ui::Application::shared().visibleAlert();
        return alert ? alert->message() : std::string();
    }
    int alertTag() {
        auto alert = ui::Application::shared().visibleAlert();
        return alert ? alert->tag() : -1;
    }
    // Waits for the replies and the alert they end in; "" when none shows.
    std::string settleAlert() {
        lanyu::testing::waitUntilIdle(d());
        d().settle();
        return alertMessage();
    }
    void idle() { EXPECT_TRUE(lanyu::testing::waitUntilIdle(d())) << d().dump(); }
    void push(const std::shared_ptr<ui::ViewController>& screen) {
        app->nav->push(screen, false);
        idle();
    }
    std::size_t sent(const char* path) { return host.requestsTo(path).size(); }

    foundation::ScopedManualClock clock;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
};

} // namespace changetest
