/*
 * Locates the log store's folders and does its disk work, holding no state. The root folders come
 * from the sandbox, and the archive path joins the cache folder with a found or new file name.
 * Filesystem calls take an error_code, so a missing or unreadable path ends in false, zero or no
 * value instead of an exception.
 */
#include "classes/common/monitor/LogFileUtil.h"

#include <filesystem>
#include <fstream>

#include "classes/common/DeviceInfo.h"
#include "classes/common/monitor/MonitorUtil.h"
#include "platform/foundation/Sandbox.h"

namespace fs = std::filesystem;

std::string LogFileUtil::getAppBasePath() { return foundation::Sandbox::documents().string(); }

std::string LogFileUtil::getLogRootPath() { return getFullPath(getAppBasePath(), "Log"); }

std::string LogFileUtil::getCacheRootPath() {
    return getFullPath(foundation::Sandbox::caches().string(), "LogData");
}

std::string LogFileUtil::getZipArchiveFilePath() {
    const std::string prefix = DeviceInfo::getCurrentDeviceUUID() + "_Log";
    const std::string folder = getCacheRootPath();
    createDirForFolerPath(folder);
    // A leftover archive's name is used again, so Logger::archiveLocalLogToZip(), which deletes
    // and rewrites this path, does not pile up one archive per attempt.
    const std::string name = getFileNameByFilePreName(prefix, folder)
                                 .value_or(prefix + "_" + MonitorUtil::getCurrentTimeInterval() + ".zip");
    return getFullPath(folder, name);
}

std::optional<std::string> LogFileUtil::getFileNameByFilePreName(const std::string& prefix,
                                                                 const std::string& folder) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string relative = it->path().lexically_relative(folder).generic_string();
        // A search from position 0 backwards can match only at the start: prefix "A_Log" takes
        // "A_Log_5.zip" but not "old/A_Log_5.zip".
        if (relative.rfind(prefix, 0) == 0) return relative;
    }
    return std::nullopt;
}

bool LogFileUtil::isFileExisted(const std::optional<std::string>& path) {
    if (!path || path->empty()) return false;
    std::error_code ec;
    return fs::exists(*path, ec);
}

std::uint64_t LogFileUtil::fileSizeAtPath(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return 0;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

std::uint64_t LogFileUtil::getFileFolderSize(const std::string& folder) {
    std::uint64_t total = 0;
    std::error_code ec;
    // Folders add 0 through fileSizeAtPath(), and a missing folder totals 0 because the walk never
    // starts.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        total += fileSizeAtPath(it->path().string());
    return total;
}

bool LogFileUtil::createDirForFolerPath(const std::string& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec);
}

bool LogFileUtil::createFileForFilePath(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    // Checked before the stream is opened, as opening it would truncate an existing file.
    if (fs::exists(path, ec)) return true;
    std::ofstream create(path, std::ios::binary);
    return create.good();
}

bool LogFileUtil::removeFileAtPath(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    return false;
}

std::string LogFileUtil::getFullPath(const std::string& base, const std::string& add) {
    if (base.empty()) return add;
    // Joining an empty part would leave a trailing separator, "Log/" instead of "Log".
    if (add.empty()) return base;
    return (fs::path(base) / add).string();
}

bool LogFileUtil::isStringEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }
