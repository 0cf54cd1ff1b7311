#include "classes/common/monitor/Logger.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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
#include "platform/foundation/Sandbox.h"

namespace {
// The worker thread outlives every Logger, so a late task never meets a freed queue.
// Writes still queued when the process exits are finished first, before the statics they read
// (device identity, folders) are destroyed.
foundation::SerialQueue& storeQueue() {
    static foundation::SerialQueue& q = foundation::SerialQueue::lasting();
    return q;
}

// Counts the (simulated) starts: what a logger knows of its folder is from one start.
std::atomic<unsigned> gStarts{0};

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

Logger::Logger() : queue_(storeQueue()) {
    static std::once_flag joined;
    std::call_once(joined, [] { foundation::Sandbox::onRestart([] { ++gStarts; }); });
}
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

void Logger::trimLogFolder(std::uint64_t room) { trimmedFolderBytes(room); }

std::uint64_t Logger::trimmedFolderBytes(std::uint64_t room) {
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
        if (entryError) continue;
        // A time the file clock cannot hold (past 2262) counts as the oldest: such a file is
        // still counted and goes first, never left outside the bound.
        std::error_code timeError;
        auto written = it->last_write_time(timeError);
        if (timeError) written = fs::file_time_type::min();
        files.push_back({written, it->path(), size});
        total += size;
    }
    const std::uint64_t bound = kMaxFolderBytes - std::min(room, kMaxFolderBytes);
    if (total <= bound) return total;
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
    return total;
}

std::string Logger::headForLog(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    const auto mark = [](std::size_t cut) { return "...[" + std::to_string(cut) + " bytes cut]"; };
    const std::size_t room = mark(text.size()).size();
    std::size_t head = maxBytes > room ? maxBytes - room : 0;
    // A character's continuation bytes (10xxxxxx) are not split from its first byte.
    for (int i = 0; i < 3 && head > 0 && (static_cast<unsigned char>(text[head]) & 0xC0) == 0x80; ++i) --head;
    return text.substr(0, head) + mark(text.size() - head);
}

void Logger::forgetFolder() {
    std::lock_guard lock(folderLock_);
    folder_.reset();
}

bool Logger::writeDataToLocalFile(Log& log) {
    std::string bytes = log.title + log.message;
    if (bytes.size() > kMaxRecordBytes) bytes = headForLog(bytes, kMaxRecordBytes - 2) + "\r\n";
    std::lock_guard lock(folderLock_);
    const std::string root = LogFileUtil::getLogRootPath();
    const unsigned start = gStarts.load();
    if (folder_ && (folder_->root != root || folder_->start != start)) folder_.reset();
    // The folder is walked only when this record would pass the bound by its known total.
    if (!folder_ || folder_->bytes + bytes.size() > kMaxFolderBytes)
        folder_ = Folder{root, trimmedFolderBytes(bytes.size()), {}, start};
    std::string& file = folder_->files[MonitorUtil::logTypeName(log.logType)];
    if (file.empty()) file = MonitorUtil::getLogFilePath(log.logType);
    log.filePath = file;
    bool ok = LogFileUtil::isFileExisted(log.filePath) ||
              (LogFileUtil::createDirForFolerPath(root) && LogFileUtil::createFileForFilePath(log.filePath));
    // Appending with O_APPEND keeps a crash record written meanwhile by the signal handler
    // whole, on its own side of this one.
    const int fd = ok ? ::open(log.filePath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC) : -1;
    ok = fd >= 0 && writeAll(fd, bytes);
    if (fd >= 0) ::close(fd);
    // After a failure the folder is not what the logger thinks: the next record looks again.
    if (ok) folder_->bytes += bytes.size();
    else folder_.reset();
    return ok;
}

void Logger::startCleanLog() {
    queue_.sync([this] {
        isCleaningLog_ = true;
        forgetFolder();
    });
}

void Logger::stopCleanLog() {
    queue_.async([this, keep = shared_from_this()] {
        (void)keep;
        // The upload dropped or trimmed files behind the logger's back.
        forgetFolder();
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
