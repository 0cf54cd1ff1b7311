/*
 * Gives monitor tests their view of the disk and of background work. Log files are found by
 * listing the log folder and matching a part of the name, and archives are unpacked through a
 * temporary file into a map. The two waiting functions turn the main loop until no global job is
 * pending, then either let the logger finish or drop the monitor centre.
 */
#include "tests/support/MonitorTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include "classes/common/monitor/LogFileUtil.h"
#include "classes/common/monitor/Logger.h"
#include "classes/common/monitor/MonitorCenter.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"

namespace fs = std::filesystem;

namespace monitortest {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the file can be read as soon as
    // the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> fileNames(const std::string& folder) {
    std::vector<std::string> names;
    // With the error code a missing folder gives an empty list instead of an exception.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string logFileOf(const std::string& typeName) {
    // The underscores keep one type from matching another's longer name: "Page" finds "a_Page_1"
    // but not "a_PageView_1". Of several matches the first in sorted order is returned.
    for (const auto& name : fileNames(LogFileUtil::getLogRootPath()))
        if (name.find("_" + typeName + "_") != std::string::npos)
            return LogFileUtil::getFullPath(LogFileUtil::getLogRootPath(), name);
    return "";
}

void waitForReports() {
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([] { return foundation::Dispatch::globalPending() == 0; }));
    // Comes after the jobs, since a job may still hand the logger something to write.
    Logger::sharedLogger()->waitUntilIdle();
}

std::map<std::string, std::string> unzip(const std::string& archiveBytes) {
    const std::string path = (foundation::Sandbox::tmp() / "check.zip").string();
    // The archive is opened by path, so the bytes go to disk first; each call overwrites the same
    // file.
    writeFile(path, archiveBytes);
    std::map<std::string, std::string> entries;
    unzFile zip = unzOpen64(path.c_str());
    // Bytes that don't open as an archive give an empty map.
    if (!zip) return entries;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        std::string content(info.uncompressed_size, '\0');
        if (unzOpenCurrentFile(zip) == UNZ_OK) {
            if (!content.empty()) unzReadCurrentFile(zip, content.data(), static_cast<unsigned>(content.size()));
            unzCloseCurrentFile(zip);
        }
        // If two entries share a name, the later one is kept.
        entries[name] = content;
    }
    unzClose(zip);
    return entries;
}

// Each test starts without a monitor centre, with the crash handlers of the test process back
// in place.
void resetMonitor() {
    // Jobs are drained first so that none is still pending when the centre goes away.
    foundation::RunLoop::main().runUntil([] { return foundation::Dispatch::globalPending() == 0; });
    MonitorCenter::reset();
}

} // namespace monitortest
