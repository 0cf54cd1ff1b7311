#include <gtest/gtest.h>

#include "classes/account/LoginViewController.h"
#include "classes/web/CommonWebViewController.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/home/RootViewController.h"
#include "classes/shell/qr/AddContactPersonViewController.h"
#include "classes/shell/qr/OverlayView.h"
#include "hostsim/sample/WebQrLogin.h"
#include "platform/device/Camera.h"
#include "platform/device/ScanViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "tests/classes/shell/qr/QrHost.h"

namespace {

using qrtest::QrHost;

// What each scanned text opens: the web login only for an https code on the web site's host;
// web pages for the four exact scheme spellings; cards that yield a field; else an alert.
TEST(ScanDispatch, EachTextOpensItsKind) {
    struct Case {
        std::string text; // "{https}" and "{port}" are the fake host's https root and http port
                          // (other hosts and ports are closed: the web screen fails at once)
        std::string top;  // the screen on top afterwards
        std::string alert;
        bool posted;
    };
    const std::vector<Case> cases = {
        {"{https}Tovane/Mobile/ScanQrCode?t=1", "HomeViewController", "", true},
        {"http://127.0.0.1:{port}/Tovane/Mobile/ScanQrCode?t=1", "CommonWebViewController", "", false},
        {"https://localhost:1/Tovane/Mobile/ScanQrCode?t=1", "CommonWebViewController", "", false},
        {"https://me@127.0.0.1:1/Tovane/Mobile/ScanQrCode?t=1", "CommonWebViewController", "", false},
        {"HTTP://127.0.0.1:{port}/page", "CommonWebViewController", "", false},
        {"Http://127.0.0.1:{port}/page", "HomeViewController", "Http://127.0.0.1:{port}/page", false},
        {" BEGIN:VCARD\nN:Doe\nEND:VCARD", "HomeViewController", " BEGIN:VCARD\nN:Doe\nEND:VCARD", false},
        {"MECARD:N:Li;TEL:123;;", "AddContactPersonViewController", "", false},
        {"CARD:N:Li;TEL:123;;", "AddContactPersonViewController", "", false},
        {"BEGIN:VCARD\nVERSION:3.0\nX-NOTHING:1\nEND:VCARD", "HomeViewController", "", false},
        {"MECARD:NOTE:only;;", "HomeViewController", "", false},
        {"你好，岚羽", "HomeViewController", "你好，岚羽", false},
    };
    for (const auto& c : cases) {
        QrHost h;
        auto fill = [&](std::string s) {
            for (auto [key, value] : {std::pair<std::string, std::string>{"{https}", h.secureAddress("")},
                                      {"{port}", std::to_string(h.host.port())}})
                for (auto at = s.find(key); at != std::string::npos; at = s.find(key)) s.replace(at, key.size(), value);
            return s;
        };
        const std::string text = fill(c.text);
        SCOPED_TRACE(text);
        ASSERT_TRUE(h.scan(text));
        if (c.posted) h.driver.waitUntil([&] { return ui::Application::shared().visibleAlert() != nullptr; });
        EXPECT_EQ(h.top()->className(), c.top);
        EXPECT_EQ(h.home().loginUrl(), text);
        EXPECT_EQ(h.loginPosts(), c.posted ? 1u : 0u);
        if (!c.posted) { EXPECT_EQ(h.alertMessage(), fill(c.alert)); }
        if (auto web = std::dynamic_pointer_cast<CommonWebViewController>(h.top())) {
            EXPECT_EQ(web->title(), "岚羽航空");
        }
    }
}

// Signed out, the drawer's scanner entry opens the login screen from the head logo; no camera.
TEST(ScanDispatch, SignedOutTheLoginScreenComesFirst) {
    QrHost h({.signedIn = false});
    ASSERT_TRUE(h.openScanner());
    auto login = std::dynamic_pointer_cast<LoginViewController>(h.top());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->isHeadLogoClick(), "Y");
    EXPECT_FALSE(h.scanner());
}

// The scanner reads QR codes only, shows the overlay's texts, reads nothing from a picture
// without a code, and its cancel button only closes it; decoding stops when it goes.
TEST(ScanDispatch, ScannerShowsTheOverlayAndCancels) {
    QrHost h;
    ASSERT_TRUE(h.openScanner());
    auto scanner = h.scanner();
    ASSERT_TRUE(scanner);
    EXPECT_EQ(scanner->readers(), std::set<device::ScanFormat>{device::ScanFormat::QRCode});
    auto overlay = std::dynamic_pointer_cast<OverlayView>(scanner->overlayView());
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->displayedMessage(), "扫描二维码图案进入岚羽航空官网\n请将二维码图案放入框内");
    EXPECT_EQ(overlay->cancelButton()->currentTitle(), "取消");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(h.takeFrame());
    EXPECT_EQ(scanner->framesDecoded(), 3);
    EXPECT_EQ(overlay->points(), std::nullopt);
    ASSERT_TRUE(h.driver.tap(overlay->cancelButton())) << h.driver.lastError();
    h.driver.settle();
    EXPECT_FALSE(h.scanner());
    device::Camera::holdCode("MECARD:N:Li;;");
    h.driver.advance(2);
    h.driver.settle();
    EXPECT_EQ(scanner->framesDecoded(), 3);
    EXPECT_EQ(h.top()->className(), "HomeViewController");
    EXPECT_EQ(h.alertMessage(), "");
}

// A code that is found marks its corners on the overlay before the scanner closes.
TEST(ScanDispatch, AFoundCodeMarksItsPoints) {
    QrHost h;
    device::Camera::holdCode("plain text");
    ASSERT_TRUE(h.openScanner());
    auto overlay = std::dynamic_pointer_cast<OverlayView>(h.scanner()->overlayView());
    ASSERT_TRUE(h.runCameraUntilClosed());
    ASSERT_TRUE(overlay->points());
    EXPECT_EQ(overlay->points()->size(), 4u);
    EXPECT_EQ(h.alertMessage(), "plain text");
}

// On a 320 x 480 overlay: the square, the cancel button below it, the scan line stepping down
// from the square's top and back there once it reaches y 270, and at most four points.
TEST(ScanDispatch, OverlayGeometryLineAndPoints) {
    auto overlay = OverlayView::create({0, 0, 320, 480}, true, false);
    overlay->layoutIfNeeded();
    EXPECT_EQ(overlay->cropRect(), ui::Rect(10, 90, 300, 300));
    EXPECT_EQ(overlay->cancelButton()->frame(), ui::Rect(110, 410, 100, 50));
    EXPECT_EQ(overlay->cancelButton()->buttonType(), ui::ButtonType::Custom);
    EXPECT_EQ(overlay->cancelButton()->currentTitleColor(), ui::Color::blue());
    std::vector<double> ys;
    for (int i = 0; i < 80; ++i) {
        overlay->setPoints(std::nullopt);
        ys.push_back(overlay->scanLine()->frame().origin.y);
    }
    EXPECT_EQ(overlay->scanLine()->frame().size, (ui::Size{300, 10}));
    bool wrapped = false;
    for (std::size_t i = 1; i < ys.size(); ++i) {
        EXPECT_GE(ys[i], 90);
        EXPECT_LE(ys[i], 270);
        if (ys[i] < ys[i - 1]) {
            EXPECT_EQ(ys[i - 1], 270);
            EXPECT_EQ(ys[i], 90);
            wrapped = true;
        }
    }
    EXPECT_TRUE(wrapped);
    for (int i = 1; i <= 5; ++i) overlay->setPoint({double(i), 0});
    EXPECT_EQ(overlay->points(), (std::vector<ui::Point>{{2, 0}, {3, 0}, {4, 0}, {5, 0}}));
    EXPECT_EQ(overlay->map({0, 0}), (ui::Point{300, 0}));
}

} // namespace
