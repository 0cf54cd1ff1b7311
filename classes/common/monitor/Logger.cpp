#include "classes/common/monitor/Logger.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <tuple>
#include <vector>

#include "classes/common/monitor/LogFileUtil.h"
#include "classes/common/monitor/LogZipArchive.h"
#include "classes/common/monitor/MonitorCenter.h"
#include "classes/common/monitor/MonitorUtil.h"

namespace {
// The worker thread outlives every Logger, so a late task never meets a freed queue.
// Writes still queued when the process exits are finished first, before the statics they read
// (device identity, folders) are destroyed.
foundation::SerialQueue& storeQueue() {
    static foundation::SerialQueue* q = [] {
        auto* queue = new foundation::SerialQueue;
        std::atexit([] { storeQueue().sync([] {}); });
        return queue;
    }();
    return *q;
}

std::mutex gSingletonLock;
std::shared_ptr<Logger>& singleton() {
    static std::shared_ptr<Logger> s;
    return s;
}

bool writeAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}
} // namespace

Logger::Logger() : queue_(storeQueue()) {}
Logger::~Logger() = default;

std::shared_ptr<Logger> Logger::sharedLogger() {
    std::lock_guard lock(gSingletonLock);
    auto& s = singleton();
    if (!s) s = std::make_shared<Logger>();
    return s;
}

void Logger::reset() {
    std::shared_ptr<Logger> old;
    {
        std::lock_guard lock(gSingletonLock);
        old = std::move(singleton());
    }
    if (old) old->waitUntilIdle();
}

void Logger::addNewLogToLogger(std::shared_ptr<Log> log) {
    queue_.async([this, keep = shared_from_this(), log = std::move(log)] {
        (void)keep;
        if (log) toAddArray_.push_back(log);
        // While an upload runs the records wait; stopCleanLog() writes them.
        if (isCleaningLog_ || isSavingLog_) return;
        isSavingLog_ = true;
        saveLogToLocalFile();
    });
}

void Logger::saveLogToLocalFile() {
    while (!toAddArray_.empty() && !isCleaningLog_) {
        auto log = toAddArray_.front();
        toAddArray_.pop_front();
        writeDataToLocalFile(*log);
    }
    isSavingLog_ = false;
}

void Logger::trimLogFolder(std::uint64_t room) {
    namespace fs = std::filesystem;
    struct File {
        fs::file_time_type written;
        fs::path path;
        std::uint64_t size;
    };
    std::vector<File> files;
    std::uint64_t total = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(LogFileUtil::getLogRootPath(), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError)) continue;
        const std::uint64_t size = it->file_size(entryError);
        const auto written = it->last_write_time(entryError);
        if (entryError) continue;
        files.push_back({written, it->path(), size});
        total += size;
    }
    const std::uint64_t bound = kMaxFolderBytes - std::min(room, kMaxFolderBytes);
    if (total <= bound) return;
    std::sort(files.begin(), files.end(),
              [](const File& a, const File& b) { return std::tie(a.written, a.path) < std::tie(b.written, b.path); });
    const fs::path crashFile = MonitorUtil::getLogFilePath(MonitorCenter::kLogTypeCrash);
    for (const auto& file : files) {
        if (total <= bound) break;
        std::error_code dropError;
        if (file.path == crashFile) fs::resize_file(file.path, 0, dropError);
        else fs::remove(file.path, dropError);
        if (!dropError) total -= file.size;
    }
}

bool Logger::writeDataToLocalFile(Log& log) {
    const std::string bytes = log.title + log.message;
    trimLogFolder(bytes.size());
    log.filePath = MonitorUtil::getLogFilePath(log.logType);
    if (!LogFileUtil::isFileExisted(log.filePath)) {
        if (!LogFileUtil::createDirForFolerPath(LogFileUtil::getLogRootPath()) ||
            !LogFileUtil::createFileForFilePath(log.filePath))
            return false;
    }
    // Appending with O_APPEND keeps a crash record written meanwhile by the signal handler
    // whole, on its own side of this one.
    const int fd = ::open(log.filePath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = writeAll(fd, bytes);
    ::close(fd);
    return ok;
}

void Logger::startCleanLog() {
    queue_.sync([this] { isCleaningLog_ = true; });
}

void Logger::stopCleanLog() {
    queue_.async([this, keep = shared_from_this()] {
        (void)keep;
        isCleaningLog_ = false;
        if (isSavingLog_ || toAddArray_.empty()) return;
        isSavingLog_ = true;
        saveLogToLocalFile();
    });
}

std::optional<std::string> Logger::archiveLocalLogToZip() {
    const std::string archive = LogFileUtil::getZipArchiveFilePath();
    LogFileUtil::removeFileAtPath(archive);
    const std::string folder = LogFileUtil::getLogRootPath();
    if (!LogFileUtil::isFileExisted(folder)) return std::nullopt;
    if (!LogZipArchive::zipFolder(folder, archive)) return std::nullopt;
    return archive;
}

bool Logger::isSavingLog() const {
    bool v = false;
    queue_.sync([&] { v = isSavingLog_; });
    return v;
}

bool Logger::isCleaningLog() const {
    bool v = false;
    queue_.sync([&] { v = isCleaningLog_; });
    return v;
}

std::size_t Logger::waitingCount() const {
    std::size_t n = 0;
    queue_.sync([&] { n = toAddArray_.size(); });
    return n;
}

void Logger::waitUntilIdle() {
    queue_.sync([] {});
}
