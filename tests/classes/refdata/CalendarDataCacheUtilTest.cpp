/*
 * Exercises a key-value store that keeps dictionaries in files under the sandbox documents
 * directory, checking both the returned values and the files themselves. Calls that name no file
 * work on appDataCache.properties, while a file name passed last selects a separate dictionary.
 * One value is read again after a simulated restart, so it has to outlive a single run.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "classes/refdata/calendar/CalendarDataCacheUtil.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Sandbox.h"

using foundation::Value;

namespace {

std::filesystem::path doc(const std::string& name) { return foundation::Sandbox::documents() / name; }

TEST(CalendarDataCacheUtilTest, DefaultFileIsCreatedWhenMissing) {
    EXPECT_EQ(CalendarDataCacheUtil::getSettingByKey("APP_DATA_CACHE_PATH"), "appDataCache.properties");
    EXPECT_FALSE(CalendarDataCacheUtil::getSettingByKey("other"));
    EXPECT_TRUE(CalendarDataCacheUtil::getValueByKey("k").isNull());
    EXPECT_TRUE(std::filesystem::exists(doc("appDataCache.properties")));

    EXPECT_FALSE(CalendarDataCacheUtil::setValueByKey("", Value("v")));
    // A missing value is stored as an empty string, so the key then reads as Value("") and no
    // longer as the null that an unset key gives.
    EXPECT_TRUE(CalendarDataCacheUtil::setValueByKey("k", std::nullopt));
    EXPECT_EQ(CalendarDataCacheUtil::getValueByKey("k"), Value(""));
    foundation::Sandbox::simulateRestart();
    EXPECT_EQ(CalendarDataCacheUtil::getValueByKey("k"), Value(""));
}

TEST(CalendarDataCacheUtilTest, OtherFilesHoldTheirOwnDictionaries) {
    EXPECT_TRUE(CalendarDataCacheUtil::getDicByCacheFile("f.txt").empty());
    EXPECT_TRUE(std::filesystem::exists(doc("f.txt"))); // created empty at once
    EXPECT_TRUE(CalendarDataCacheUtil::setValueByKey("a", Value("1"), "f.txt"));
    EXPECT_TRUE(CalendarDataCacheUtil::setDicWith({{"b", Value("2")}}, "g.txt"));
    EXPECT_EQ(CalendarDataCacheUtil::getValueByKey("a", "f.txt"), Value("1"));
    EXPECT_EQ(CalendarDataCacheUtil::getValueByKey("b", "g.txt"), Value("2"));
    EXPECT_TRUE(CalendarDataCacheUtil::getValueByKey("a").isNull()); // not in the default file
    // A name that climbs out of the documents directory is refused with false.
    EXPECT_FALSE(CalendarDataCacheUtil::setDicWith({}, "../outside.txt"));
}

// The default file is shared with the application cache: one that does not read is never
// lost under an empty map: it is kept aside, as every damaged store is.
TEST(CalendarDataCacheUtilTest, UnreadableDefaultFileIsNotOverwritten) {
    // An output stream creates no directories, so this must come before the broken file is
    // written.
    std::filesystem::create_directories(foundation::Sandbox::documents());
    std::ofstream(doc("appDataCache.properties")) << "being written";
    // The empty name selects the default file, and this read alone is enough to move the broken
    // one aside.
    EXPECT_TRUE(CalendarDataCacheUtil::getDicByCacheFile("").empty());
    std::ifstream in(doc("appDataCache.properties.damaged"));
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "being written");
}

} // namespace
