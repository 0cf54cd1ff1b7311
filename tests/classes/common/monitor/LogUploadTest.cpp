// The start-up check zips a log folder grown past 10240 bytes, uploads it and removes the logs
// only when the host accepts them; records arriving meanwhile are written after the upload.
#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>

#include <gtest/gtest.h>

#include "classes/common/DeviceInfo.h"
#include "classes/common/Url.h"
#include "classes/common/monitor/LogFileUtil.h"
#include "classes/common/monitor/Logger.h"
#include "classes/common/monitor/MonitorCenter.h"
#include "hostsim/FakeHost.h"
#include "hostsim/protocol/UploadServlet.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/MonitorTestSupport.h"

using namespace monitortest;
namespace fs = std::filesystem;

namespace {

// Runs the monitor centre against a local host that takes the service's place. The size check runs
// when the centre is created, so a test has to seed its logs before it first asks for the centre.
class LogUpload : public ::testing::Test {
protected:
    void SetUp() override {
        // The host must be running before its port is read for the address below.
        host.start();
        hostsim::installUploadServlet(host);
        Url::setAllRootsHost("127.0.0.1:" + std::to_string(host.port()));
    }
    void TearDown() override {
        host.stop();
        // The address is set through a static call and outlives the fixture, so the stopped host's
        // one must not be left for later tests.
        Url::setAllRootsHost("");
    }

    // An error log of `size` bytes from an earlier run.
    std::string seedLogs(std::size_t size) {
        // The name carries the device id and the type, so a later error record continues this file
        // as long as it exists.
        const std::string path =
            LogFileUtil::getLogRootPath() + "/" + DeviceInfo::getCurrentDeviceUUID() + "_Error_100.txt";
        writeFile(path, std::string(size, 'e'));
        return path;
    }

    // Starts the monitor centre (and so the size check) and waits until the upload is over.
    void startAndWaitForUpload() {
        auto center = MonitorCenter::sharedMonitorCenter();
        // Both conditions are needed: the flag is also false before the check begins, and a
        // request can arrive long before its reply has been handled. A failed assertion here
        // leaves only this helper, not the calling test.
        ASSERT_TRUE(foundation::RunLoop::main().runUntil(
            [&] { return !host.requests().empty() && !center->logger()->isCleaningLog(); }));
        waitForReports();
    }

    hostsim::FakeHost host;
};

// The threshold is exclusive: 10240 bytes stay and one more starts the upload. The crash file that
// the centre opens is empty and does not shift the sum.
TEST_F(LogUpload, FolderOf10240BytesStaysAndOneOf10241IsUploaded) {
    {
        const std::string seeded = seedLogs(10240);
        MonitorCenter::sharedMonitorCenter();
        waitForReports();
        EXPECT_TRUE(host.requests().empty());
        EXPECT_EQ(readFile(seeded).size(), 10240u);
        EXPECT_FALSE(Logger::sharedLogger()->isCleaningLog());
    }
    // Drops the first centre, so that the next request for it creates a new one and the check runs
    // again.
    MonitorCenter::reset();
    {
        const std::string seeded = seedLogs(10241);
        startAndWaitForUpload();
        EXPECT_FALSE(fs::exists(seeded));
        // After an accepted upload the archive's folder goes along with the logs.
        EXPECT_FALSE(fs::exists(LogFileUtil::getCacheRootPath()));
    }
}

// The base parameters travel in the query, so the body has the archive as its single part.
// Unzipping that part shows that the log arrives byte for byte.
TEST_F(LogUpload, RequestCarriesTheArchiveAndTheBaseParameters) {
    const std::string seeded = seedLogs(20000);
    startAndWaitForUpload();

    const auto r = host.requests().at(0);
    const std::string id = DeviceInfo::getCurrentDeviceUUID();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, std::string("/") + hostsim::kUploadServletPath);
    EXPECT_EQ(r.query.size(), 13u);
    EXPECT_EQ(r.query.at("deviceSN"), id);
    EXPECT_EQ(r.query.at("terminalType"), "i");
    EXPECT_EQ(r.query.at("channelId"), "-2");
    EXPECT_TRUE(r.query.count("userId"));
    // The boundary ends in 36 characters of upper-case hex digits and hyphens, the length of a
    // UUID's text form.
    EXPECT_TRUE(std::regex_match(r.header("Content-Type"),
                                 std::regex("multipart/form-data; boundary=Boundary-[0-9A-F-]{36}")));

    ASSERT_EQ(r.parts.size(), 1u);
    const auto& part = r.parts[0];
    EXPECT_EQ(part.name, "file");
    EXPECT_TRUE(std::regex_match(part.filename, std::regex(id + "_Log_[0-9]+\\.zip")));
    EXPECT_EQ(part.contentType, "application/zip");
    const auto entries = unzip(part.bytes);
    // The files under their own names, without the folder's; the crash file opened at start
    // is empty.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.at(fs::path(seeded).filename().string()), std::string(20000, 'e'));
    for (const auto& [name, content] : entries) {
        // A slash would mean that the folder's path had got into the archive.
        EXPECT_EQ(name.find('/'), std::string::npos) << name;
        if (name.find("_Crash_") != std::string::npos) {
            EXPECT_EQ(content, "");
        }
    }
}

// Logs a record while the host is answering. It must be missing from the archive and still be on
// disk afterwards, whatever the reply. Only a "Y" status removes the logs; a refusal, an
// unreadable reply and a closed connection each keep them.
TEST_F(LogUpload, RecordDuringUploadIsWrittenAfterItAndRefusalKeepsEveryFile) {
    struct Case {
        const char* name;
        hostsim::Reply reply;
        bool accepted;
    };
    const Case cases[] = {
        {"accepted", hostsim::Reply::json({{"statusCode", "Y"}}), true},
        {"refused", hostsim::Reply::json({{"statusCode", "N"}, {"statusDescription", "busy"}}), false},
        {"not JSON", hostsim::Reply::nonJson(), false},
        {"dropped", hostsim::Reply::closeWithoutReply(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old centre goes before its files are deleted, and each case gets a new centre with a
        // check of its own.
        MonitorCenter::reset();
        LogFileUtil::removeFileAtPath(LogFileUtil::getLogRootPath());
        LogFileUtil::removeFileAtPath(LogFileUtil::getCacheRootPath());
        // The wait and the checks below take the first request, so those of the case before have
        // to go.
        host.clearRequests();
        host.route("POST", hostsim::kUploadServletPath, [reply = c.reply](const hostsim::Request&) {
            // Runs once the request has arrived, so the archive is already made and the outcome is
            // still open. Type 2 is the one whose file is read back below as "Error".
            MonitorCenter::sharedMonitorCenter()->logWithContent("late record", std::nullopt, 2);
            return reply;
        });
        const std::string seeded = seedLogs(10241);
        startAndWaitForUpload();

        const auto uploaded = unzip(host.requests().at(0).parts.at(0).bytes);
        // Exactly the seeded bytes: the late record did not slip into the archive.
        EXPECT_EQ(uploaded.at(fs::path(seeded).filename().string()), std::string(10241, 'e'));

        const std::string errors = logFileOf("Error");
        if (c.accepted) {
            // The seeded file was removed, so the record starts another.
            EXPECT_NE(errors, seeded); // a new file
            // The bracket holds 19 characters, the length of "2026-12-14 16:00:00". The whole file
            // has to match, so nothing of the uploaded log may be left in it.
            EXPECT_TRUE(std::regex_match(readFile(errors), std::regex("\\[[-0-9 :]{19}\\]\r\nlate record\r\n")));
            EXPECT_FALSE(fs::exists(LogFileUtil::getCacheRootPath()));
        } else {
            EXPECT_EQ(errors, seeded);
            const std::string content = readFile(seeded);
            // The late record follows the old bytes; nothing was overwritten or cut.
            EXPECT_EQ(content.substr(0, 10241), std::string(10241, 'e'));
            EXPECT_TRUE(content.ends_with("]\r\nlate record\r\n"));
            // The archive that was not accepted stays in the cache folder.
            EXPECT_EQ(fileNames(LogFileUtil::getCacheRootPath()).size(), 1u);
        }
    }
}

// Uses the upload on its own, with a file that is no log. The part name and the address come from
// the caller, the file name from the path, and the content type here is text/plain where the
// archive's was application/zip.
TEST_F(LogUpload, ExtraParametersComeBeforeTheFile) {
    auto center = MonitorCenter::sharedMonitorCenter();
    const std::string file = LogFileUtil::getCacheRootPath() + "/x.txt";
    writeFile(file, "bytes");
    // A null description has to reach the completion as an empty string.
    host.route("POST", "upload", hostsim::Reply::json({{"statusCode", "Y"}, {"statusDescription", nullptr}}));

    std::optional<std::pair<bool, std::string>> result;
    // The completion writes to a local by reference, so the test must wait for it before it
    // returns.
    center->uploadFileAtPath(file, "doc", host.baseUrl() + "upload", MonitorCenter::Params{{"a", "1"}},
                             [&](bool ok, const std::string& message) { result.emplace(ok, message); });
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return result.has_value(); }));

    EXPECT_EQ(*result, std::make_pair(true, std::string()));
    const auto parts = host.requests().at(0).parts;
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].name, "a");
    EXPECT_EQ(parts[0].bytes, "1");
    EXPECT_EQ(parts[1].name, "doc");
    EXPECT_EQ(parts[1].filename, "x.txt");
    EXPECT_EQ(parts[1].contentType, "text/plain");
    EXPECT_EQ(parts[1].bytes, "bytes");
}

// Logs that grew past the folder's bound before it was kept: the start drops the least
// recently written files before zipping, so a huge old log is neither zipped nor sent, and the
// start goes on (uploading what is left, or nothing when nothing past the threshold is left).
TEST_F(LogUpload, AStartWithLogsPastTheBoundDropsTheOldestBeforeZipping) {
    struct Case {
        const char* what;
        // With no recent log nothing is left to send once the huge one is dropped, so that case
        // has no upload to wait for.
        std::size_t recentSize; // 0: no recent log
    };
    const Case cases[] = {{"a recent log beside it", 20000}, {"the huge log alone", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MonitorCenter::reset();
        LogFileUtil::removeFileAtPath(LogFileUtil::getLogRootPath());
        host.clearRequests();
        const std::string huge =
            LogFileUtil::getLogRootPath() + "/" + DeviceInfo::getCurrentDeviceUUID() + "_Other_50.txt";
        writeFile(huge, "");
        // Sets the length to 200 MiB without writing the bytes.
        fs::resize_file(huge, 200u * 1024 * 1024);
        // An hour old, so it is the least recently written file beside the recent log, which is
        // made now.
        fs::last_write_time(huge, fs::file_time_type::clock::now() - std::chrono::hours(1));
        if (c.recentSize == 0) {
            // Taken before reset(), because its logger is asked for its state afterwards.
            auto center = MonitorCenter::sharedMonitorCenter();
            MonitorCenter::reset(); // waits for the start-up check
            EXPECT_TRUE(host.requests().empty());
            EXPECT_FALSE(fs::exists(huge));
            EXPECT_FALSE(center->logger()->isCleaningLog());
            continue;
        }
        const std::string recent = seedLogs(c.recentSize);
        startAndWaitForUpload();
        EXPECT_FALSE(fs::exists(huge));
        const auto entries = unzip(host.requests().at(0).parts.at(0).bytes);
        // The recent log alone is in the archive, so the drop came before the zipping.
        EXPECT_EQ(entries.count(fs::path(huge).filename().string()), 0u);
        EXPECT_EQ(entries.at(fs::path(recent).filename().string()), std::string(c.recentSize, 'e'));
    }
}

// A file larger than an upload reads is not read at all: its part is left out and the
// completion still runs.
TEST_F(LogUpload, AFileTooLargeToReadIsLeftOutOfTheUpload) {
    auto center = MonitorCenter::sharedMonitorCenter();
    const std::string file = LogFileUtil::getCacheRootPath() + "/huge.zip";
    writeFile(file, "");
    // One byte past the limit, the smallest size that must be left out.
    fs::resize_file(file, MonitorCenter::kMaxUploadBytes + 1);
    // The completion's text can only come from this reply, so it shows that the request was still
    // sent without its file.
    host.route("POST", "upload", hostsim::Reply::json({{"statusCode", "N"}, {"statusDescription", "no file"}}));

    std::optional<std::pair<bool, std::string>> result;
    center->uploadFileAtPath(file, "file", host.baseUrl() + "upload", MonitorCenter::Params{{"a", "1"}},
                             [&](bool ok, const std::string& message) { result.emplace(ok, message); });
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return result.has_value(); }));

    EXPECT_EQ(*result, std::make_pair(false, std::string("no file")));
    const auto request = host.requests().at(0);
    ASSERT_EQ(request.parts.size(), 1u);
    EXPECT_EQ(request.parts[0].name, "a");
}

} // namespace
