#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/net/HeaderMap.h"
#include "platform/net/InterfaceAddress.h"
#include "platform/net/MimeType.h"
#include "platform/net/Reachability.h"
#include "platform/net/URLResponse.h"

using namespace net;

TEST(HeaderMapTest, NamesIgnoreCaseAndKeepFirstSpellingAndOrder) {
    HeaderMap h;
    h.set("Content-Type", "text/html");
    h.set("X-A", "1");
    h.set("content-type", "application/x-www-form-urlencoded"); // replaces in place
    h.add("x-a", "2");
    EXPECT_EQ(h.size(), 2u);
    EXPECT_EQ(h.begin()->first, "Content-Type");
    EXPECT_EQ(h.value("CONTENT-TYPE"), "application/x-www-form-urlencoded");
    EXPECT_EQ(h.value("X-a"), "1, 2");
    EXPECT_EQ(h.value("absent"), "");
    h.remove("CONTENT-type");
    EXPECT_FALSE(h.has("Content-Type"));
    EXPECT_EQ(h.toJson(), nlohmann::json({{"X-A", "1, 2"}}));
}

TEST(HeaderMapTest, HeadLinesAsAReplyGivesThem) {
    HeaderMap h;
    for (const char* line : {" orphan continuation\r\n", "Content-Type:  text/plain \r\n", "no colon here\r\n",
                             "X-Long: one\r\n", "\t two\r\n", "x-long: three\n", "Empty:\r\n",
                             "Time: 12:30:00\r\n", ""})
        h.addLine(line);
    EXPECT_EQ(h.toJson(), nlohmann::json({{"Content-Type", "text/plain"},
                                          {"X-Long", "one two, three"},
                                          {"Empty", ""},
                                          {"Time", "12:30:00"}}));
}

TEST(URLResponseTest, MimeTypeAndLength) {
    URLResponse r;
    EXPECT_EQ(r.mimeType(), "");
    EXPECT_EQ(r.expectedContentLength(), -1);
    r.headers.set("content-type", "Application/JSON; charset=utf-8");
    r.headers.set("Content-Length", "12");
    EXPECT_EQ(r.mimeType(), "application/json");
    EXPECT_EQ(r.expectedContentLength(), 12);
    r.headers.set("Content-Length", "12abc");
    EXPECT_EQ(r.expectedContentLength(), -1);
}

TEST(MimeTypeTest, ExtensionsAsTheTypeRegistryGivesThem) {
    struct Case {
        const char* ext;
        const char* type;
    };
    for (Case c : {Case{"zip", "application/zip"}, Case{".ZIP", "application/zip"}, Case{"jpg", "image/jpeg"},
                   Case{"png", "image/png"}, Case{"txt", "text/plain"}, Case{"", "application/octet-stream"},
                   Case{"unknownext", "application/octet-stream"}})
        EXPECT_EQ(mimeTypeForExtension(c.ext), c.type) << c.ext;
}

TEST(InterfaceAddressTest, LoopbackHasItsAddressAndAMissingInterfaceNone) {
    EXPECT_EQ(interfaceAddress("lo"), "127.0.0.1");
    EXPECT_EQ(interfaceAddress("no-such-if0"), "");
    Settings::setInterfaceName("lo");
    EXPECT_EQ(interfaceAddress(), "127.0.0.1");
}

TEST(ReachabilityTest, ChangesAreAnnouncedOnce) {
    auto& r = Reachability::shared();
    std::vector<int> seen;
    auto& nc = foundation::NotificationCenter::defaultCenter();
    nc.addObserver(&seen, kReachabilityChangedNotification,
                   [&](const foundation::Notification& n) { seen.push_back(n.userInfo["status"].get<int>()); });
    EXPECT_TRUE(r.isReachable());
    r.setStatus(Reachability::Status::NotReachable);
    r.setStatus(Reachability::Status::NotReachable);
    EXPECT_FALSE(r.isReachable());
    r.setStatus(Reachability::Status::ReachableViaWWAN);
    EXPECT_EQ(seen, (std::vector<int>{0, 2}));
    EXPECT_EQ(&Reachability::forHost("example.invalid"), &r);
}
