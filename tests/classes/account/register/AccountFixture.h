#pragma once
// A fake host that keeps accounts (the sample ones and those registered since), sends SMS codes,
// registers, resets and changes passwords, and stands in for WeChat's and Weibo's login
// services; with a device on a manual clock for the screens.
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "classes/account/User.h"
#include "classes/account/login/LoginDataCenter.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/WaitHUD.h"
#include "hostsim/protocol/AccountRoutes.h"
#include "hostsim/sample/Accounts.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/ScreenHost.h"

namespace accounttest {

inline constexpr const char* kNetworkText = "网络连接异常,请稍后再试!";
inline constexpr const char* kNewPhone = "13912345670";

class AccountFixture : public httptest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        InternationalUtil::setUserlanguage("zh-Hans");
        book = hostsim::installAccounts(host, httptest::testKeys());
        accounts = hostsim::installAccountRoutes(host, httptest::testKeys(), book, protocol);
        hostsim::installOutsideLoginRoutes(host);
    }

    // Whether the host now lets `name` in with `password` (through the client's login).
    bool canLogIn(const std::string& name, const std::string& password) {
        std::optional<bool> ok;
        LoginArgument argument;
        argument.setLoginId(name);
        argument.setLoginPwd(password);
        LoginDataCenter::loginData_Engine(
            argument, [&](const nlohmann::json&) { ok = true; }, [&](const std::string&) { ok = false; });
        waitFor([&] { return ok.has_value(); });
        User::logout();
        return ok.value_or(false);
    }

    std::shared_ptr<hostsim::AccountBook> book;
    std::shared_ptr<hostsim::AccountHost> accounts;
};

// The same with a device: a navigation stack on a manual clock.
class AccountScreensFixture : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        app = std::make_unique<lanyu::testing::ScreenHost>();
        app->driver.settle();
    }
    void TearDown() override {
        app.reset();
        AccountFixture::TearDown();
    }
    ui::testing::Driver& d() { return app->driver; }
    std::shared_ptr<ui::ViewController> top() { return app->nav->topViewController(); }
    void open(const std::shared_ptr<ui::ViewController>& screen) {
        app->nav->push(screen, false);
        d().settle();
    }
    // The message of the alert that shows (waiting for it), answered with its first button;
    // "" when none came.
    std::string takeAlert() {
        d().waitUntil([] { return ui::Application::shared().visibleAlert() != nullptr; }, 10);
        return lanyu::testing::answerAlert(d());
    }
    bool noAlert() { return ui::Application::shared().visibleAlert() == nullptr; }
    bool indicatorDown() { return WaitHUD::shared()->alpha() == 0; }
    void typeInto(const std::shared_ptr<ui::TextField>& field, const std::string& text) {
        ASSERT_TRUE(d().clearText(field)) << d().lastError() << d().dump();
        if (!text.empty()) {
            ASSERT_TRUE(d().type(field, text)) << d().lastError() << d().dump();
        }
    }
    void idle() { ASSERT_TRUE(lanyu::testing::waitUntilIdle(d())) << d().dump(); }

    foundation::ScopedManualClock clock;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
};

} // namespace accounttest
