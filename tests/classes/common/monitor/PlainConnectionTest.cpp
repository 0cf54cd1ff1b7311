// The plain connection to an address outside the service roots: its headers and escaping, its
// delegate call, and the alert on every failure, an untrusted certificate included.
#include <gtest/gtest.h>

#include "classes/common/InternationalUtil.h"
#include "classes/common/MyNetConnection.h"
#include "hostsim/sample/WebQrLogin.h"
#include "platform/net/Settings.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "tests/support/HttpTestSupport.h"

namespace {

// Keeps each reply in order, so comparing the whole vector also catches a second call.
struct Listener : MyNetConnectionDelegate {
    std::vector<std::string> replies;
    void connectionFinished(const std::string& data) override { replies.push_back(data); }
};

class PlainConnection : public httptest::HostTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since the login route is installed on its host.
        HostTest::SetUp();
        hostsim::installWebQrLogin(host);
        listener = std::make_shared<Listener>();
    }
    // Starts a request through a connection nobody else holds.
    void send(const std::string& url, const std::optional<std::string>& body) {
        auto c = MyNetConnection::create();
        c->setDelegate(listener);
        // A missing body selects GET; an empty one would still be a POST.
        if (body)
            c->connByPost({url, body});
        else
            c->connByGet(url);
    }
    // Draining the loop after the alert appears gives a second alert or a late delegate call the
    // chance to show before the checks.
    void waitForAlert() {
        waitFor([] { return ui::Application::shared().visibleAlert() != nullptr; });
        foundation::RunLoop::main().runUntilIdle();
    }
    // The title is fixed; the message speaks the client's language.
    void expectFailureAlertOnly(const std::string& message = "网络连接失败，请重新尝试连接！") {
        const auto alerts = ui::Application::shared().pendingAlerts();
        // Counts the waiting alerts too, not just the visible one, so a failure reported twice is
        // caught.
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->title(), "提示");
        EXPECT_EQ(alerts[0]->message(), message);
        EXPECT_TRUE(listener->replies.empty());
    }

    std::shared_ptr<Listener> listener;
};

// The body must arrive byte for byte, with its "=" and "&" left alone, and the length header must
// give its size in bytes.
TEST_F(PlainConnection, PostCarriesOneFormTypeAndItsLength) {
    const std::string body = "cid=C1&uid=U1&lang=zh-CN&source=1";
    send(url(hostsim::kWebQrLoginPath), body);
    waitFor([&] { return !listener->replies.empty(); });
    EXPECT_EQ(listener->replies, std::vector<std::string>{"true"});

    const auto r = host.requestsTo(hostsim::kWebQrLoginPath).at(0);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.header("Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(r.body, body);
}

// The request shows which bytes arrive at the host, and the table shows the escaping itself.
TEST_F(PlainConnection, GetSaysTextHtmlAndEscapesInGB18030) {
    send(url(hostsim::kWebQrLoginPath) + "?q=中 文&k=[1]", std::nullopt);
    waitFor([&] { return !listener->replies.empty(); });
    const auto r = host.requestsTo(hostsim::kWebQrLoginPath).at(0);
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.header("Content-Type"), "text/html");
    EXPECT_TRUE(r.body.empty());
    // The host has decoded the escapes: two GB18030 bytes for each character, where UTF-8 would
    // have three.
    EXPECT_EQ(r.query.at("q"), "\xD6\xD0 \xCE\xC4");

    // Brackets, "#" and complete escapes such as %D6 stay as they are; the lone "%" at the end
    // becomes %25.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"http://h:1/p?a=中 b&c=[1]#f%", "http://h:1/p?a=%D6%D0%20b&c=[1]#f%25"},
        {"http://h:1/p?a=%D6%D0%20b", "http://h:1/p?a=%D6%D0%20b"}, // already escaped: kept, not escaped twice
    };
    for (const auto& c : cases) EXPECT_EQ(MyNetConnection::escapeURLString(c.in), c.out) << c.in;
}

// A delegate that keeps the default method and a missing delegate must both be harmless, and
// neither counts as a failure that shows an alert.
TEST_F(PlainConnection, DelegateWithoutTheCallOrNoneHearsNothing) {
    auto quiet = MyNetConnection::create();
    quiet->setDelegate(std::make_shared<MyNetConnectionDelegate>());
    quiet->connByGet(url(hostsim::kWebQrLoginPath));
    auto none = MyNetConnection::create();
    none->connByGet(url(hostsim::kWebQrLoginPath));
    // No delegate reports the end here, so the received data is polled instead.
    waitFor([&] { return host.requestsTo(hostsim::kWebQrLoginPath).size() == 2 && quiet->receivedData() == "true" &&
                         none->receivedData() == "true"; });
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(ui::Application::shared().visibleAlert(), nullptr);
}

TEST_F(PlainConnection, TrustedCertificateIsAcceptedSelfSignedOneIsRefusedWithTheAlert) {
    // Set before the first TLS request, so that the test authority's certificate is accepted.
    net::Settings::setExtraCaFile(hostsim::testCaPath());
    host.startTls();
    send(host.tlsBaseUrl() + hostsim::kWebQrLoginPath, std::nullopt);
    waitFor([&] { return !listener->replies.empty(); });
    EXPECT_EQ(listener->replies, std::vector<std::string>{"true"});
    host.stop();

    hostsim::FakeHost selfSigned;
    hostsim::installWebQrLogin(selfSigned);
    selfSigned.startSelfSignedTls();
    // The reply of the first half has to go, since the failure check demands that the listener
    // heard nothing.
    listener->replies.clear();
    send(selfSigned.tlsBaseUrl() + hostsim::kWebQrLoginPath, std::string("cid=C1&uid=U1"));
    waitForAlert();
    expectFailureAlertOnly();
    EXPECT_TRUE(selfSigned.requests().empty()); // the web login never reached that server
}

TEST_F(PlainConnection, UnreachableHostShowsTheAlertOnceTitledTheSameInEveryLanguage) {
    // Built while the host is still up, then used after it has stopped.
    const std::string address = url(hostsim::kWebQrLoginPath);
    host.stop();
    const struct {
        const char* language;
        const char* message;
    } cases[] = {{"zh-Hans", "网络连接失败，请重新尝试连接！"}, {"en", "Connection failed, please try again!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        InternationalUtil::setUserlanguage(c.language);
        send(address, std::nullopt);
        waitForAlert();
        expectFailureAlertOnly(c.message);
        // Closes the alert, so the next language again finds exactly one waiting.
        ui::Application::shared().visibleAlert()->dismissWithClickedButtonIndex(0, false);
        foundation::RunLoop::main().runUntilIdle();
    }
}

} // namespace
