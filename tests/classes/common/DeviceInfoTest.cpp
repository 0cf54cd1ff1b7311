/*
 * Checks the device identifier: how it is created, where it is kept and in what order the stores
 * are asked. A value held in memory answers first, then the keychain item, then the "uuid" entry
 * of the user defaults, and a new identifier is made when all are empty. The hashed form is
 * derived from the same identifier. The stores are shared by the whole process, so the tests count
 * on starting with both empty.
 */
#include <gtest/gtest.h>

#include <regex>
#include <thread>
#include <vector>

#include "classes/common/DeviceInfo.h"
#include "classes/common/MyMD5.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestDeployment.h"

namespace {

// regex_match has to cover the whole string, so lowercase digits, missing dashes or extra
// characters fail.
bool isCanonicalUuid(const std::string& s) {
    return std::regex_match(s, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"));
}

TEST(DeviceInfoTest, FirstRunCreatesAndStoresInBothPlaces) {
    const std::string id = DeviceInfo::getCurrentDeviceUUID();
    EXPECT_TRUE(isCanonicalUuid(id)) << id;
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("uuid"), id);
    EXPECT_EQ(DeviceInfo::getUUIDFromKeyChain(), id);
    // The cached value is answered without the keychain.
    DeviceInfo::removeUUIDFromKeyChain();
    EXPECT_EQ(DeviceInfo::getCurrentDeviceUUID(), id);
}

TEST(DeviceInfoTest, IdentifierSurvivesReinstall) {
    const std::string id = DeviceInfo::getCurrentDeviceUUID();
    const std::string hashed = DeviceInfo::getSecuretCurrentDeviceUUID();
    // A reinstall empties the user defaults but leaves the keychain, so the same identifier can
    // come back only from there.
    foundation::Sandbox::simulateReinstall();
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("uuid"), "");
    EXPECT_EQ(DeviceInfo::getCurrentDeviceUUID(), id);
    EXPECT_EQ(DeviceInfo::getSecuretCurrentDeviceUUID(), hashed);
}

TEST(DeviceInfoTest, KeychainValueBeatsTheDefaultsAndDefaultsRefillTheKeychain) {
    foundation::UserDefaults::standard().setString("11111111-1111-1111-1111-111111111111", "uuid");
    // The two stores now disagree, which shows that the keychain is asked before the defaults.
    ASSERT_TRUE(DeviceInfo::setUUIDToKeyChain("22222222-2222-2222-2222-222222222222"));
    EXPECT_EQ(DeviceInfo::getCurrentDeviceUUID(), "22222222-2222-2222-2222-222222222222");

    // Without the restart the value held in memory would still answer with the 2222 identifier,
    // and the defaults would not be reached.
    foundation::Sandbox::simulateRestart();
    EXPECT_TRUE(DeviceInfo::removeUUIDFromKeyChain());
    EXPECT_EQ(DeviceInfo::getUUIDFromKeyChain(), std::nullopt);
    EXPECT_EQ(DeviceInfo::getCurrentDeviceUUID(), "11111111-1111-1111-1111-111111111111");
    EXPECT_EQ(DeviceInfo::getUUIDFromKeyChain(), "11111111-1111-1111-1111-111111111111");
}

TEST(DeviceInfoTest, KeychainItemUpdatesInPlace) {
    // Updating needs an existing item and fails on an empty keychain, while setting creates the
    // item first and replaces its value the second time.
    EXPECT_FALSE(DeviceInfo::updateUUIDInKeyChain("A"));
    EXPECT_TRUE(DeviceInfo::setUUIDToKeyChain("A"));
    EXPECT_TRUE(DeviceInfo::setUUIDToKeyChain("B"));
    EXPECT_EQ(DeviceInfo::getUUIDFromKeyChain(), "B");
    // A query with no field filled in matches whatever is stored, so a size of 1 proves that "B"
    // replaced "A" instead of adding an item.
    foundation::KeychainItem any;
    EXPECT_EQ(foundation::Keychain::queryAll(any).size(), 1u);
    const auto item = foundation::Keychain::queryAll(any).front();
    EXPECT_EQ(item.attributes.value("description", ""), "UUID");
    EXPECT_EQ(item.attributes.value("generic", ""), "UUID");
    EXPECT_EQ(item.account, "");
}

TEST(DeviceInfoTest, HashedIdentifierIsTripleMd5OfPrefixAndIdentifier) {
    const std::string id = DeviceInfo::getCurrentDeviceUUID();
    std::string expected = std::string(testdeploy::kDeviceHashPrefix) + id;
    // Each round hashes the hexadecimal text of the round before, not its raw digest bytes.
    for (int i = 0; i < 3; ++i) expected = MyMD5::getMd5_32Bit_String(expected);
    const std::string hashed = DeviceInfo::getSecuretCurrentDeviceUUID();
    EXPECT_EQ(hashed, expected);
    EXPECT_TRUE(std::regex_match(hashed, std::regex("[0-9a-f]{32}")));
    EXPECT_EQ(DeviceInfo::getSecuretCurrentDeviceUUID(), hashed);
}

TEST(DeviceInfoTest, ConcurrentFirstUseCreatesOneIdentifier) {
    std::vector<std::string> seen(8);
    std::vector<std::thread> threads;
    // The slots exist before the threads start and each thread writes its own, so no lock is
    // needed. The index is captured by value because the loop goes on changing it.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            seen[t] = t % 2 ? DeviceInfo::getSecuretCurrentDeviceUUID()
                            : DeviceInfo::getCurrentDeviceUUID();
        });
    for (auto& th : threads) th.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(seen[t], t % 2 ? seen[1] : seen[0]);
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("uuid"), seen[0]);
}

} // namespace
