#pragma once
// The check-in screens on a device with a manual clock, against a fake host that issues key
// pairs and serves the sample tickets (six for the signed-in traveller, one for a traveller
// without account), the boarding-pass and notice pages and the accounts.
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "classes/account/User.h"
#include "classes/common/InternationalUtil.h"
#include "classes/flights/checkin/CheckInOnlineVC.h"
#include "hostsim/Request.h"
#include "hostsim/protocol/CheckInRoutes.h"
#include "hostsim/protocol/HostProtocol.h"
#include "hostsim/sample/Accounts.h"
#include "hostsim/sample/SampleTimetable.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/ScreenHost.h"

namespace checkintest {

inline constexpr const char* kUser = "U1001";

class CheckInFixture : public httptest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        InternationalUtil::setUserlanguage("zh-Hans");
        // The morning, whatever the hour the tests run at: today's evening flight is open.
        httptest::setSampleMorning(clock);
        checkIn = hostsim::installCheckIn(host, httptest::testKeys(), protocol);
        hostsim::fillSampleTickets(*checkIn, kUser);
        hostsim::installAccounts(host, httptest::testKeys());
        // The key pair answers as the protocol does, unless a test scripted its next answer.
        std::weak_ptr<hostsim::HostProtocol> weak = protocol;
        host.route(hostsim::HostProtocol::kKeyPairPath, [this, weak](const hostsim::Request& r) {
            {
                std::lock_guard lock(keyMutex);
                if (!keyReplies.empty()) {
                    hostsim::Reply next = keyReplies.front();
                    keyReplies.pop_front();
                    return next;
                }
            }
            auto p = weak.lock();
            auto pair = p->issuePair(hostsim::HostProtocol::deviceSNOf(r));
            return hostsim::Reply::json(nlohmann::json::array({pair.first, pair.second}));
        });
        app = std::make_unique<lanyu::testing::ScreenHost>();
        app->driver.settle();
    }
    void TearDown() override {
        app.reset();
        HostTest::TearDown();
    }
    static void signIn() {
        auto user = User::sharedInstance();
        user->setUserId(kUser);
        user->setRealName("张晓岚");
        user->setIsLoggedIn(true);
    }

    ui::testing::Driver& d() { return app->driver; }
    std::shared_ptr<ui::ViewController> top() { return app->nav->topViewController(); }
    void idle() { ASSERT_TRUE(lanyu::testing::waitUntilIdle(d())) << d().dump(); }
    std::shared_ptr<ui::Alert> alert() { return ui::Application::shared().visibleAlert(); }
    // The alert's message, then it is closed ("" when none came).
    std::string takeAlert() {
        d().waitUntil([&] { return alert() != nullptr; }, 5);
        auto a = alert();
        if (!a) return "";
        const std::string m = a->message();
        EXPECT_TRUE(d().tapAlertButton(0)) << d().lastError();
        d().settle();
        return m;
    }

    std::shared_ptr<CheckInOnlineVC> open() {
        screen = std::make_shared<CheckInOnlineVC>();
        app->nav->push(screen, false);
        d().settle();
        idle();
        return screen;
    }
    void typeRow(int row, const std::string& text) {
        auto field = screen->formField(row);
        ASSERT_TRUE(d().clearText(field)) << d().lastError();
        if (!text.empty()) {
            ASSERT_TRUE(d().type(field, text)) << d().lastError();
        }
    }
    // Today from the date sheet, as a person picks it.
    void pickToday() {
        ASSERT_TRUE(d().tap(screen->formField(1))) << d().lastError();
        d().settle();
        tapSheetButton(1);
        d().settle();
    }
    // The date sheet's cancel (0) or confirm (1).
    void tapSheetButton(int index) {
        auto sheet = d().findByTag(CheckInOnlineVC::kDateSheetTag);
        ASSERT_TRUE(sheet) << d().dump();
        ASSERT_TRUE(d().tap(sheet->viewWithTag(index))) << d().lastError() << d().dump();
    }
    // The form filled for the traveller without account, then "下一步".
    void checkInByDocument(const std::string& flight = "LY1234", const std::string& name = "林海",
                           const std::string& card = "G12345678") {
        typeRow(0, flight);
        pickToday();
        typeRow(2, name);
        typeRow(3, card);
        ASSERT_TRUE(d().tap("下一步")) << d().lastError();
        d().settle();
    }
    bool waitForTop(const std::string& className) {
        return d().waitUntil([&] {
            d().settle();
            return top()->className() == className;
        });
    }
    std::size_t requestsTo(const char* path) const { return host.requestsTo(path).size(); }

    void keyPairAnswersNext(hostsim::Reply reply) {
        std::lock_guard lock(keyMutex);
        keyReplies.push_back(std::move(reply));
    }

    std::mutex keyMutex;
    std::deque<hostsim::Reply> keyReplies;
    foundation::ScopedManualClock clock;
    std::shared_ptr<hostsim::CheckInHost> checkIn;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
    std::shared_ptr<CheckInOnlineVC> screen;
};

} // namespace checkintest
