// A bounded folder: past either bound the least recently used files go, across restarts, and
// whatever the folder held before it was first listed counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "classes/common/BoundedFolder.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Sandbox.h"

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

} // namespace
