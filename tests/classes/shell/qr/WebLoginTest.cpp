#include <gtest/gtest.h>

#include "classes/shell/home/HomeViewController.h"
#include "hostsim/sample/WebQrLogin.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "tests/classes/shell/qr/QrHost.h"

namespace {

using qrtest::QrHost;
using qrtest::QrOptions;

constexpr const char* kLoginPath = "Tovane/Mobile/ScanQrCode?t=42";

// The web site answers the first post (no body) with `first` and the second with `second`.
void answerLogin(QrHost& h, std::string first, std::string second) {
    h.host.route(hostsim::kWebQrLoginPath, [first, second](const hostsim::Request& r) {
        return hostsim::Reply::text(200, r.body.empty() ? first : second);
    });
}

bool waitForAlert(QrHost& h) {
    return h.driver.waitUntil([] { return ui::Application::shared().visibleAlert() != nullptr; });
}

// The whole exchange in two languages: the first post has no body, the confirmation names the
// address, cancelling posts nothing and a new scan starts over; confirming posts the encoded
// ids in the fixed form and reports the web site signed in.
TEST(WebLogin, ConfirmedCodeSignsTheWebSiteIn) {
    for (const std::string language : {"zh-Hans", "en"}) {
        SCOPED_TRACE(language);
        QrHost h({.language = language});
        answerLogin(h, "true", "true");
        const std::string code = h.secureAddress(kLoginPath);
        ASSERT_TRUE(h.scan(code));
        ASSERT_TRUE(waitForAlert(h));
        auto posts = h.host.requestsTo(hostsim::kWebQrLoginPath);
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].method, "POST");
        EXPECT_EQ(posts[0].body, "");
        EXPECT_EQ(posts[0].header("Content-Type"), "text/html");
        auto confirm = ui::Application::shared().visibleAlert();
        EXPECT_EQ(confirm->tag(), HomeViewController::kWebLoginConfirmTag);
        if (language == "zh-Hans") { EXPECT_EQ(confirm->message(), "是否打开" + code + "?"); }
        ASSERT_TRUE(h.driver.tapAlertButton(0));
        h.driver.advance(1);
        EXPECT_EQ(h.host.requestsTo(hostsim::kWebQrLoginPath).size(), 1u);
        EXPECT_EQ(h.home().time(), 1);

        ASSERT_TRUE(h.scan(code));
        ASSERT_TRUE(waitForAlert(h));
        ASSERT_EQ(h.host.requestsTo(hostsim::kWebQrLoginPath).size(), 2u);
        ASSERT_TRUE(h.driver.tapAlertButton(1));
        ASSERT_TRUE(waitForAlert(h));
        posts = h.host.requestsTo(hostsim::kWebQrLoginPath);
        ASSERT_EQ(posts.size(), 3u);
        EXPECT_EQ(posts[2].body, "cid=C%2B1%26x%3D2&uid=U200&lang=zh-CN&source=1");
        EXPECT_EQ(posts[2].header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(posts[2].header("Content-Length"), std::to_string(posts[2].body.size()));
        EXPECT_EQ(h.home().time(), 2);
        if (language == "zh-Hans") { EXPECT_EQ(h.alertMessage(), "恭喜您已经成功登录岚羽航空官网！"); }
    }
}

// Replies other than exactly "true" fail at either step; the confirmation is not shown after
// a refused first post.
TEST(WebLogin, AnyOtherReplyFails) {
    struct Case {
        std::string first, second;
    };
    const std::vector<Case> cases = {{"True", ""}, {"true\n", ""}, {"", ""}, {"true", "false"}, {"true", "true "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first + "|" + c.second);
        QrHost h;
        answerLogin(h, c.first, c.second);
        ASSERT_TRUE(h.scan(h.secureAddress(kLoginPath)));
        ASSERT_TRUE(waitForAlert(h));
        if (c.first == "true") {
            ASSERT_TRUE(h.driver.tapAlertButton(1));
            ASSERT_TRUE(waitForAlert(h));
        }
        EXPECT_EQ(h.alertMessage(), "登录失败，详情请参见网站提示！");
        EXPECT_EQ(h.host.requestsTo(hostsim::kWebQrLoginPath).size(), c.first == "true" ? 2u : 1u);
    }
}

// A web site whose certificate nobody vouches for gets no answer through: the network alert,
// no confirmation, and the step stays where it was.
TEST(WebLogin, UntrustedCertificateIsANetworkFailure) {
    QrHost h({.trustedCertificate = false});
    answerLogin(h, "true", "true");
    ASSERT_TRUE(h.scan(h.secureAddress(kLoginPath)));
    ASSERT_TRUE(waitForAlert(h));
    EXPECT_EQ(h.alertMessage(), "网络连接失败，请重新尝试连接！");
    EXPECT_NE(ui::Application::shared().visibleAlert()->tag(), HomeViewController::kWebLoginConfirmTag);
    EXPECT_EQ(h.home().time(), 1);
}

} // namespace
