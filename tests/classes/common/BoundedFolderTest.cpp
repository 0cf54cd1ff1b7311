// A bounded folder: past either bound the least recently used files go, across restarts, and
// whatever the folder held before it was first listed counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include <sys/stat.h>

#include "classes/common/BoundedFolder.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Sandbox.h"
#include "tests/support/ImmutableFile.h"

namespace {

namespace fs = std::filesystem;

fs::path dir() { return foundation::Sandbox::documents() / "Bounded"; }

class BoundedFolderTest : public ::testing::Test {
protected:
    // Writes a file of `size` bytes as the folder's owner does, then tells the folder.
    std::vector<std::string> keep(BoundedFolder& folder, const std::string& name, std::size_t size) {
        fs::create_directories(dir());
        EXPECT_TRUE(foundation::AtomicFile::write(dir() / name, std::string(size, 'x')));
        return folder.kept(name);
    }
    static std::vector<std::string> onDisk() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    using Names = std::vector<std::string>;
};

TEST_F(BoundedFolderTest, PastEitherBoundTheLeastRecentlyUsedGo) {
    struct Case {
        const char* what;
        BoundedFolder::Bounds bounds;
        std::size_t size;
    };
    // Four files of 30 bytes: three fit either bound, the fourth does not.
    for (const Case& c : {Case{"files", {1000, 3}, 30}, Case{"bytes", {100, 100}, 30}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir());
        BoundedFolder folder(dir, c.bounds);
        EXPECT_TRUE(keep(folder, "a", c.size).empty());
        EXPECT_TRUE(keep(folder, "b", c.size).empty());
        EXPECT_TRUE(keep(folder, "c", c.size).empty());
        EXPECT_TRUE(folder.used("a")) << "a is now the newest";
        EXPECT_EQ(keep(folder, "d", c.size), Names{"b"});
        EXPECT_EQ(onDisk(), (Names{"a", "c", "d"}));
        EXPECT_EQ(folder.bytes(), 3 * c.size);

        // The order outlives a restart: c is the least recently used.
        foundation::Sandbox::simulateRestart();
        EXPECT_EQ(folder.names(), (Names{"c", "a", "d"}));
        EXPECT_EQ(keep(folder, "e", c.size), Names{"c"});
        EXPECT_EQ(onDisk(), (Names{"a", "d", "e"}));
        EXPECT_FALSE(folder.used("c"));
    }
}

TEST_F(BoundedFolderTest, AFileLargerThanTheBoundIsNotKeptAndPutsOutNothing) {
    BoundedFolder folder(dir, {100, 10});
    keep(folder, "small", 40);
    EXPECT_FALSE(folder.fits(101));
    EXPECT_EQ(keep(folder, "huge", 101), Names{"huge"});
    EXPECT_EQ(onDisk(), Names{"small"});
    EXPECT_EQ(folder.bytes(), 40u);
}

// A folder filled beyond its bounds before it was followed (by an older version, say) is
// brought within them at its first listing, the oldest files going; once cleared, it counts
// from nothing.
TEST_F(BoundedFolderTest, TheFirstListingBringsTheFolderWithinItsBounds) {
    fs::create_directories(dir());
    const auto start = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (int i = 0; i < 6; ++i) {
        const fs::path p = dir() / ("old" + std::to_string(i));
        ASSERT_TRUE(foundation::AtomicFile::write(p, std::string(10, 'x')));
        fs::last_write_time(p, start + std::chrono::minutes(6 - i)); // old5 is the oldest
    }
    BoundedFolder folder(dir, {1000, 4});
    Names removed;
    EXPECT_EQ(folder.names(&removed), (Names{"old3", "old2", "old1", "old0"}));
    EXPECT_EQ(removed, (Names{"old5", "old4"}));

    folder.clear();
    EXPECT_FALSE(fs::exists(dir()));
    EXPECT_TRUE(folder.names().empty());
    EXPECT_TRUE(keep(folder, "new", 10).empty());
    EXPECT_EQ(folder.names(), Names{"new"});
    EXPECT_EQ(folder.bytes(), 10u);
}

// The time a use records: the system clock's, in the file clock's terms.
fs::file_time_type fileTime(foundation::WallTime t) {
    return std::chrono::time_point_cast<fs::file_time_type::duration>(fs::file_time_type::clock::from_sys(t));
}

// Sets a time the file clock cannot read back (seconds since 1970 past its range).
void setUnreadableTime(const fs::path& p) {
    const timespec times[2] = {{0, UTIME_OMIT}, {10'000'000'000, 0}}; // in 2286
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
    std::error_code ec;
    (void)fs::last_write_time(p, ec);
    ASSERT_TRUE(ec) << "the time reads back";
}

// A use is dated by the system's clock. Files found with a time that cannot be read or that
// lies after now (an older version dated every use in 2174) count, as older than any use seen,
// the unreadable first; each goes first when the folder passes its bounds.
TEST_F(BoundedFolderTest, UsesAreDatedByTheClockAndUnreadableOrLaterTimesCountAsOldest) {
    foundation::ScopedManualClock clock;
    const auto today = std::chrono::sys_days(std::chrono::year(2026) / 3 / 1) + std::chrono::hours(9);
    clock.setWallNow(today);
    fs::create_directories(dir());
    const auto found = [](const std::string& name) {
        EXPECT_TRUE(foundation::AtomicFile::write(dir() / name, std::string(10, 'x')));
        return dir() / name;
    };
    setUnreadableTime(found("unreadable"));
    fs::last_write_time(found("at2174b"), fs::file_time_type{} + std::chrono::seconds(2));
    fs::last_write_time(found("at2174a"), fs::file_time_type{} + std::chrono::seconds(1));
    fs::last_write_time(found("yesterday"), fileTime(today - std::chrono::hours(24)));

    BoundedFolder folder(dir, {45, 100});
    EXPECT_EQ(folder.names(), (Names{"unreadable", "at2174a", "at2174b", "yesterday"}));
    EXPECT_EQ(folder.bytes(), 40u);
    EXPECT_EQ(keep(folder, "new", 10), Names{"unreadable"});
    EXPECT_EQ(fs::last_write_time(dir() / "new"), fileTime(today));
    clock.advance(60.0);
    EXPECT_TRUE(folder.used("at2174b"));
    EXPECT_EQ(fs::last_write_time(dir() / "at2174b"), fileTime(today + std::chrono::seconds(60)));
    EXPECT_EQ(keep(folder, "newer", 10), Names{"at2174a"});
    foundation::Sandbox::simulateRestart();
    EXPECT_EQ(folder.names(), (Names{"yesterday", "new", "at2174b", "newer"}));
}

// A file the disk refuses to remove stays counted while it stays, the next oldest going in its
// place, and goes at a later trim once the disk lets it.
TEST_F(BoundedFolderTest, AFileTheDiskKeepsStaysCountedUntilItGoes) {
    BoundedFolder folder(dir, {1000, 3});
    keep(folder, "a", 10);
    keep(folder, "b", 10);
    keep(folder, "c", 10);
    lanyu::testing::ImmutableFile held(dir() / "a");
    if (!held.held()) GTEST_SKIP() << "the file system cannot hold a file unchanged";
    EXPECT_EQ(keep(folder, "d", 10), Names{"b"});
    EXPECT_EQ(folder.names(), (Names{"a", "c", "d"}));
    folder.remove("c");
    EXPECT_EQ(folder.names(), (Names{"a", "d"}));
    EXPECT_EQ(keep(folder, "e", 10), Names{});
    EXPECT_EQ(keep(folder, "f", 10), Names{"d"});
    EXPECT_EQ(folder.bytes(), 30u);
    held.end();
    EXPECT_EQ(keep(folder, "g", 10), Names{"a"});
    EXPECT_EQ(onDisk(), (Names{"e", "f", "g"}));
}

} // namespace
