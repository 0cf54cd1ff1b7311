/*
 * Runs CacheUtil's online query against a local fake host and checks both what is returned and
 * what stays on disk. A successful body is returned as text and archived under the given name; a
 * failed request returns nothing and stores nothing.
 */
#include <gtest/gtest.h>

#include "classes/common/CacheUtil.h"
#include "classes/common/DeviceInfo.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Url.h"
#include "hostsim/FakeHost.h"

namespace {

class CacheUtilOnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.start();
        // The port is known only once the host runs, so start() has to come first.
        Url::setAllRootsHost("127.0.0.1:" + std::to_string(host.port()));
    }
    hostsim::FakeHost host;
};

TEST_F(CacheUtilOnlineTest, KeepsTheBodyAsAnArchiveOfBytes) {
    host.route("POST", "tovane3g/wl/data.wl", hostsim::Reply::text(200, "{\"v\":1}"));
    InternationalUtil::setUserlanguage("en");
    const auto body = CacheUtil::queryDataOnline(Url::appendToTovane3GRootUrl("tovane3g/wl/data.wl"),
                                                 "Online", true, "sub");
    EXPECT_EQ(body, "{\"v\":1}");
    // Asked for as a dictionary, yet the archive holds the raw body bytes: the JSON is not parsed
    // before it is stored.
    const auto stored = CacheUtil::selectData("Online", CacheUtil::kDictionary, true, "sub");
    ASSERT_TRUE(stored && stored->value() && stored->value()->bytes());
    EXPECT_EQ(std::string(stored->value()->bytes()->begin(), stored->value()->bytes()->end()),
              "{\"v\":1}");
    // Sent with the base parameters only, and not registered as clearable.
    const auto sent = host.requestsTo("tovane3g/wl/data.wl");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].query.at("deviceSN"), DeviceInfo::getCurrentDeviceUUID());
    EXPECT_EQ(sent[0].query.at("lang"), "en_US");
    // The list must exist for the loop to prove anything; the path it looks for is subfolder,
    // language prefix, then name.
    const auto registry = CacheUtil::selectData("clearCache.txt", CacheUtil::kArray, false);
    ASSERT_TRUE(registry && registry->value() && registry->value()->array());
    for (const auto& path : *registry->value()->array()) EXPECT_NE(path, foundation::Value("sub/en_Online"));
}

TEST_F(CacheUtilOnlineTest, FailureGivesNothingAndKeepsNothing) {
    host.route("POST", "tovane3g/wl/data.wl", hostsim::Reply::errorPage());
    EXPECT_EQ(CacheUtil::queryDataOnline(Url::appendToTovane3GRootUrl("tovane3g/wl/data.wl"),
                                         "Online", false),
              std::nullopt);
    EXPECT_FALSE(CacheUtil::selectData("Online", CacheUtil::kDictionary, false));
}

} // namespace
