// Error and crash records reach the file of their type in the documented format and order,
// whatever thread reports them.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "classes/common/DeviceInfo.h"
#include "classes/common/monitor/LogFileUtil.h"
#include "classes/common/monitor/Logger.h"
#include "classes/common/monitor/MonitorCenter.h"
#include "classes/common/monitor/MonitorUtil.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Sandbox.h"
#include "tests/support/MonitorTestSupport.h"

using namespace monitortest;
using namespace std::chrono;

namespace {
// 2026-12-14 08:00:00 UTC, 16:00:00 in the device's default zone (Asia/Shanghai).
const foundation::WallTime kNoon{sys_days{year{2026} / 12 / 14} + hours{8}};
// kNoon as a record header prints it: 08:00 UTC plus eight hours. The two constants have to change
// together.
constexpr const char* kTime = "2026-12-14 16:00:00";
} // namespace

// One report comes from another thread and one from the test's own. The wait between them fixes
// their order, so the exact text of the file can be compared.
TEST(LogStore, TwoErrorReportsLandInOneFileInOrder) {
    foundation::ScopedManualClock clock;
    clock.setWallNow(kNoon);
    // join() only ends the reporting thread; the wait after it is for the record to reach the
    // file.
    std::thread([] { MonitorCenter::logInfo(std::string("first failure"), MonitorCenter::kLogTypeError); }).join();
    waitForReports();
    MonitorCenter::logInfo("second failure", MonitorCenter::kLogTypeError);
    waitForReports();

    const std::string file = logFileOf("Error");
    ASSERT_FALSE(file.empty());
    // The name is built from the device id, the type and a time value. That value is computed
    // again here, so it matches only because the manual clock stands still.
    EXPECT_EQ(std::filesystem::path(file).filename().string(),
              DeviceInfo::getCurrentDeviceUUID() + "_Error_" + MonitorUtil::getCurrentTimeInterval() + ".txt");
    EXPECT_EQ(readFile(file), std::string("[") + kTime + "]\r\nfirst failure\r\n[" + kTime + "]\r\nsecond failure\r\n");
}

// Reports 50 records without waiting in between, so the order has to come from the logging itself.
// The expected text grows in the same loop and is read only after join(), so the two threads never
// touch it at once.
TEST(LogStore, RecordsOfOneThreadKeepTheirOrder) {
    foundation::ScopedManualClock clock;
    clock.setWallNow(kNoon);
    auto center = MonitorCenter::sharedMonitorCenter();
    std::string expected;
    std::thread([&] {
        for (int i = 0; i < 50; ++i) {
            center->logWithContent("line " + std::to_string(i), std::nullopt, MonitorCenter::kLogTypeError);
            expected += std::string("[") + kTime + "]\r\nline " + std::to_string(i) + "\r\n";
        }
    }).join();
    waitForReports();
    EXPECT_EQ(readFile(logFileOf("Error")), expected);
}

// Type 7 goes to the "Other" file. A title adds "[Oops]" after the time, an empty title gives the
// same header as none, and absent content writes nothing even when a title is given.
TEST(LogStore, TitlesAndTypesChooseTheHeaderAndTheFile) {
    foundation::ScopedManualClock clock;
    clock.setWallNow(kNoon);
    auto center = MonitorCenter::sharedMonitorCenter();
    center->logWithContent("with title", std::string("Oops"), 7);
    center->logWithContent("empty title", std::string(""), 7);
    center->logWithContent(std::nullopt, std::string("no content"), 7);
    waitForReports();
    EXPECT_EQ(readFile(logFileOf("Other")),
              std::string("[") + kTime + "][Oops]\r\nwith title\r\n[" + kTime + "]\r\nempty title\r\n");
    EXPECT_EQ(logFileOf("Error"), "");
}

// Covers the optional and the C string forms of an absent text. Not even an empty record with a
// time header may appear, so the error file must not exist at all.
TEST(LogStore, AbsentTextsWriteNothing) {
    MonitorCenter::logInfo(std::optional<std::string>(), MonitorCenter::kLogTypeError);
    MonitorCenter::logInfo(static_cast<const char*>(nullptr), MonitorCenter::kLogTypeError);
    waitForReports();
    EXPECT_EQ(logFileOf("Error"), "");
}

// Follows one crash dictionary to its record and checks that handling it puts SIGSEGV back to the
// default action. Dictionaries of the wrong shape must add nothing, which the exact comparison of
// the crash file proves.
TEST(LogStore, ExceptionDictionaryGivesACrashRecordAndRemovesTheHandlers) {
    foundation::ScopedManualClock clock;
    clock.setWallNow(kNoon);
    auto center = MonitorCenter::sharedMonitorCenter();
    struct sigaction before {};
    // With a null new action, sigaction only reports the current one and changes nothing.
    sigaction(SIGSEGV, nullptr, &before);
    // Without this check the last one would also pass if no handler had ever been installed.
    EXPECT_NE(before.sa_handler, SIG_DFL);

    // The description becomes the title. The empty frame is skipped and each other frame ends in a
    // line break; the record then adds its own, hence the blank line at the end of the expected
    // text.
    center->handleNSException({{"LogContent", {"0 frame zero", "", "1 frame one"}}, {"LogDescription", "bad access"}});
    // Not a crash capture dictionary: nothing.
    center->logInfoForException({{"LogContent", "not a list"}, {"LogDescription", "x"}});
    center->logInfoForException(nlohmann::json::array());
    waitForReports();

    EXPECT_EQ(readFile(logFileOf("Crash")),
              std::string("[") + kTime + "][bad access]\r\n0 frame zero\r\n1 frame one\r\n\r\n");
    struct sigaction after {};
    sigaction(SIGSEGV, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
}

// Frames are joined with one line break each, so a frame holding a newline would read as two.
// Empty entries vanish: "a", "", "b" gives two lines, not three.
TEST(LogStore, CallStackHasOneTextPerFrame) {
    const auto frames = MonitorCenter::callstackAsArray();
    ASSERT_GE(frames.size(), 3u);
    for (const auto& f : frames) EXPECT_EQ(f.find('\n'), std::string::npos);
    EXPECT_EQ(MonitorCenter::assembleLogContentForArray({"a", "", "b"}), "a\r\nb\r\n");
}

TEST(LogStore, RecordWhoseFolderCannotBeMadeIsDroppedOthersAreWritten) {
    // A file where the log folder should be: the folder cannot be created.
    writeFile(LogFileUtil::getLogRootPath(), "in the way");
    // The same logger is used before and after the obstacle goes, so a failed write must not stop
    // it from creating the folder later.
    Logger& logger = *Logger::sharedLogger();
    Log dropped;
    // Records given straight to the logger get no time header or line ends, so the title and the
    // message bring their own.
    dropped.title = "[t]\r\n";
    dropped.message = "lost\r\n";
    dropped.logType = 2;
    EXPECT_FALSE(logger.writeDataToLocalFile(dropped));

    std::filesystem::remove(LogFileUtil::getLogRootPath());
    Log kept = dropped;
    kept.message = "kept\r\n";
    EXPECT_TRUE(logger.writeDataToLocalFile(kept));
    // The test never sets filePath: the write fills it in with the file that took the record.
    EXPECT_EQ(readFile(kept.filePath), "[t]\r\nkept\r\n");
}

// The log folder keeps at most its bound: a record that would pass it first drops the least
// recently written files (the crash file, which the crash handler keeps open, is emptied in
// place), and a file that alone is past the bound goes too, its record starting a new one.
TEST(LogStore, AFolderPastItsBoundDropsTheLeastRecentlyWrittenFilesFirst) {
    namespace fs = std::filesystem;
    constexpr std::uint64_t kBound = Logger::kMaxFolderBytes;
    // A file placed in the folder before the logger starts; type is the middle part of its name.
    struct Seed {
        const char* type;
        std::uint64_t size;
        int hoursAgo; // kUnreadable: a time past what the file clock holds
    };
    // Real ages are positive hours, so -1 cannot be mistaken for one.
    constexpr int kUnreadable = -1;
    struct Case {
        const char* what;
        std::vector<Seed> seeds;
        // Leaves out the new record's own bytes; the check below adds them to the file that
        // receives it.
        std::vector<std::uint64_t> sizesAfter; // each seeded file's size after the record, 0 for gone
        bool recordInSeededErrorFile; // else in a new one
    };
    // Two halves already fill the bound, so even a small record forces a drop, while a half and a
    // quarter leave room. When the error file is the oldest it goes although the record is meant
    // for it, and the record starts a new file.
    const Case cases[] = {
        {"within the bound", {{"Other", kBound / 2, 2}, {"Error", kBound / 4, 1}}, {kBound / 2, kBound / 4}, true},
        {"the oldest goes", {{"Other", kBound / 2, 2}, {"Error", kBound / 2, 1}}, {0, kBound / 2}, true},
        {"oldest first, whatever the name", {{"Error", kBound / 2, 2}, {"Other", kBound / 2, 1}}, {0, kBound / 2}, false},
        {"the crash file is emptied", {{"Crash", kBound / 2, 2}, {"Error", kBound / 2, 1}}, {0, kBound / 2}, true},
        {"one file past the bound", {{"Error", kBound + 1, 1}}, {0}, false},
        {"a time the clock cannot read counts as the oldest",
         {{"Other", kBound / 2, kUnreadable}, {"Error", kBound / 2, 1}}, {0, kBound / 2}, true},
    };
    const std::string root = LogFileUtil::getLogRootPath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Files left by the case before would count towards the folder's size.
        fs::remove_all(root);
        std::vector<std::string> seeded;
        for (const auto& seed : c.seeds) {
            const std::string path = root + "/" + DeviceInfo::getCurrentDeviceUUID() + "_" + seed.type + "_100.txt";
            writeFile(path, "");
            // Sets the length without writing that many bytes. It has to come before the time is
            // set, because resizing a file renews its write time.
            fs::resize_file(path, seed.size);
            if (seed.hoursAgo == kUnreadable) {
                // 10,000,000,000 seconds exceed the roughly 9,223,372,036 that 64-bit nanoseconds
                // can count from 1970. utimensat takes plain seconds, so it can set such a time;
                // UTIME_OMIT leaves the access time alone.
                const timespec times[2] = {{0, UTIME_OMIT}, {10'000'000'000, 0}}; // in 2286
                ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
            } else {
                fs::last_write_time(path, fs::file_time_type::clock::now() - hours(seed.hoursAgo));
            }
            seeded.push_back(path);
        }
        // What a start finds: the logger learns its folder once a start.
        foundation::Sandbox::simulateRestart();
        Log record;
        record.title = "[t]\r\n";
        record.message = "new failure\r\n";
        record.logType = MonitorCenter::kLogTypeError;
        ASSERT_TRUE(Logger::sharedLogger()->writeDataToLocalFile(record));

        // Measured after the write, so the room made must include the new record and not just
        // bring the old files down to the bound.
        EXPECT_LE(LogFileUtil::getFileFolderSize(root), kBound);
        for (std::size_t i = 0; i < seeded.size(); ++i) {
            SCOPED_TRACE(seeded[i]);
            // An emptied crash file stays in place with size 0, while another file expected at 0
            // must be gone.
            const bool crash = std::string(c.seeds[i].type) == "Crash";
            const bool receives = seeded[i] == record.filePath;
            // The record is 5 + 13 = 18 bytes, so an error file seeded with a quarter of the bound
            // should end at that quarter plus 18.
            const std::uint64_t expected = c.sizesAfter[i] + (receives ? record.title.size() + record.message.size() : 0);
            EXPECT_EQ(fs::exists(seeded[i]), expected > 0 || crash);
            EXPECT_EQ(LogFileUtil::fileSizeAtPath(seeded[i]), expected);
        }
        EXPECT_EQ(std::find(seeded.begin(), seeded.end(), record.filePath) != seeded.end(), c.recordInSeededErrorFile);
        // Only the end is compared, since a seeded file holds zero bytes before the record.
        EXPECT_TRUE(readFile(record.filePath).ends_with("[t]\r\nnew failure\r\n"));
    }
}

// Records written one after the other keep the folder within its bound by the total the logger
// keeps: past it the least recently written file goes, and the newest record is always there.
TEST(LogStore, RecordsKeepTheFolderWithinItsBound) {
    namespace fs = std::filesystem;
    const std::string root = LogFileUtil::getLogRootPath();
    Logger& logger = *Logger::sharedLogger();
    // The 100 bytes left free hold the title and the line end, so no record is shortened and each
    // can be compared whole.
    const std::string message(Logger::kMaxRecordBytes - 100, 'm');
    std::uint64_t written = 0;
    // Writing three times the bound means that at least twice the bound has to be dropped on the
    // way, so the running total must stay right through many drops and not just the first.
    for (int i = 0; written < 3 * Logger::kMaxFolderBytes; ++i) {
        Log record;
        record.title = "[" + std::to_string(i) + "]\r\n";
        record.message = message + "\r\n";
        record.logType = i % 2 ? MonitorCenter::kLogTypeError : 0;
        ASSERT_TRUE(logger.writeDataToLocalFile(record));
        written += record.title.size() + record.message.size();
        // Checked after each record: a check at the end alone would miss a folder that went past
        // its bound for a while.
        ASSERT_LE(LogFileUtil::getFileFolderSize(root), Logger::kMaxFolderBytes) << i;
        const std::uint64_t size = LogFileUtil::fileSizeAtPath(record.filePath);
        const std::string expected = record.title + record.message;
        // Also guards the subtraction below: the sizes are unsigned, so a shorter file would wrap
        // to a huge offset.
        ASSERT_GE(size, expected.size()) << i;
        std::ifstream in(record.filePath, std::ios::binary);
        // Reads just the last record; the whole file may be close to the folder's bound, and this
        // runs on each pass.
        in.seekg(static_cast<std::streamoff>(size - expected.size()));
        std::string tail(expected.size(), '\0');
        in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
        ASSERT_EQ(tail, expected) << i;
    }
}

// One record is bounded whatever its caller hands over: a longer one keeps its head, cut where
// a character starts, and says how much went.
TEST(LogStore, ARecordPastItsBoundKeepsItsHeadMarked) {
    Log record;
    record.title = "[t]\r\n";
    std::string huge;
    // Each character is three bytes in UTF-8, so this makes 1,200,000 bytes, and a cut at an
    // arbitrary byte would mostly split a character.
    for (int i = 0; i < 400000; ++i) huge += "中";
    record.message = huge + "\r\n";
    record.logType = MonitorCenter::kLogTypeError;
    ASSERT_TRUE(Logger::sharedLogger()->writeDataToLocalFile(record));
    const std::string written = readFile(record.filePath);
    EXPECT_LE(written.size(), Logger::kMaxRecordBytes);
    // The lower limit shows that no more is cut than the mark needs: fewer than 64 bytes stay
    // unused.
    EXPECT_GT(written.size(), Logger::kMaxRecordBytes - 64);
    ASSERT_TRUE(written.starts_with("[t]\r\n中中"));
    // The mark's offset equals the number of bytes kept, title included.
    const auto mark = written.rfind("...[");
    ASSERT_NE(mark, std::string::npos);
    // The count is the full size less the bytes kept. The message's own line end is counted as cut
    // too, and a new one follows the mark.
    EXPECT_EQ(written.substr(mark), "...[" + std::to_string(record.title.size() + record.message.size() - mark) +
                                         " bytes cut]\r\n");
    // The title is not a multiple of three bytes, so it is taken off before the test for whole
    // characters.
    EXPECT_EQ((mark - record.title.size()) % 3, 0u) << "whole characters only";

    // A text that fits is returned unchanged. For 100 bytes and a limit of 64, 46 are kept and 54
    // cut; the mark takes 17, so the result is 63 bytes long and the mark counts within the limit.
    for (const auto& [text, most, expected] : std::vector<std::tuple<std::string, std::size_t, std::string>>{
             {"short", 64, "short"},
             {std::string(100, 'a'), 64, std::string(46, 'a') + "...[54 bytes cut]"},
         })
        EXPECT_EQ(Logger::headForLog(text, most), expected);
}

TEST(LogFileUtil, SizesPathsAndPrefixes) {
    const std::string root = LogFileUtil::getLogRootPath();
    writeFile(root + "/a_Error_1.txt", std::string(100, 'x'));
    writeFile(root + "/sub/b.txt", std::string(23, 'y'));
    // The size takes in subfolders: 100 + 23 = 123.
    EXPECT_EQ(LogFileUtil::getFileFolderSize(root), 123u);
    EXPECT_EQ(LogFileUtil::fileSizeAtPath(root + "/missing"), 0u);
    EXPECT_EQ(LogFileUtil::getFileNameByFilePreName("a_Error", root).value_or(""), "a_Error_1.txt");
    // The prefix is matched against the path below the root, so it may name a subfolder, and the
    // answer keeps that part.
    EXPECT_EQ(LogFileUtil::getFileNameByFilePreName("sub/b", root).value_or(""), "sub/b.txt");
    EXPECT_FALSE(LogFileUtil::getFileNameByFilePreName("c_", root));
    EXPECT_FALSE(LogFileUtil::isFileExisted(std::nullopt));
    EXPECT_FALSE(LogFileUtil::createFileForFilePath(""));
    // An empty side gives the other one without a slash.
    EXPECT_EQ(LogFileUtil::getFullPath("", "x"), "x");
    EXPECT_EQ(LogFileUtil::getFullPath("a", ""), "a");
    EXPECT_EQ(LogFileUtil::getFullPath("a", "b"), "a/b");
    // The result is false although the folder is gone afterwards, so callers must not read false
    // as a failed removal.
    EXPECT_FALSE(LogFileUtil::removeFileAtPath(root));
    EXPECT_FALSE(LogFileUtil::isFileExisted(root));
}
