#pragma once
// The log store: one growing file per log type in the "Log" folder. Records come from any
// thread; the queue of waiting records and the two flags belong to the store's own serial
// queue, so records of one thread keep their order and nothing is written while the folder is
// being archived and uploaded. Waiting records are written as soon as stopCleanLog() runs.
// The folder is bounded (kMaxFolderBytes): past it the least recently written files go first,
// so that logs kept while uploads fail cannot grow the folder, its archive and the upload
// without end. The logger keeps the folder's byte total as its records add to it and walks the
// folder only when a record would pass the bound (and once after a start or an upload). One
// record is bounded too (kMaxRecordBytes), so that no caller can fill the folder alone.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "classes/common/monitor/Log.h"
#include "platform/foundation/Dispatch.h"

class Logger : public std::enable_shared_from_this<Logger> {
public:
    static std::shared_ptr<Logger> sharedLogger();

    // The most the log folder holds. Far above the upload's threshold, so below it the logs
    // grow and are offered as before.
    static constexpr std::uint64_t kMaxFolderBytes = 8u * 1024 * 1024;
    // The most one record takes in its file: a longer one keeps its head, marked as cut.
    static constexpr std::size_t kMaxRecordBytes = 64u * 1024;
    // At most `maxBytes` of the text: its head, cut where a character starts and followed by a
    // mark that says how many bytes were left out. For texts from outside put into a record.
    static std::string headForLog(const std::string& text, std::size_t maxBytes);
    // Drops the least recently written files of the log folder until it holds at most
    // kMaxFolderBytes less `room` (kept free for a record about to be written). The crash file
    // is emptied in place instead, as the crash handler keeps it open. Only while no record is
    // being written: on the store's queue, or between startCleanLog() and stopCleanLog().
    static void trimLogFolder(std::uint64_t room = 0);

    // Queues the record (nothing with none) and writes what waits unless an upload runs.
    void addNewLogToLogger(std::shared_ptr<Log> log);
    // Appends one record (cut to kMaxRecordBytes) to the file of its type; false when the
    // record had to be dropped.
    bool writeDataToLocalFile(Log& log);
    // startCleanLog() returns once no record is being written; records wait until
    // stopCleanLog(), which writes them.
    void startCleanLog();
    void stopCleanLog();
    // Zips the log folder into the archive path; nothing when there is no log folder or the
    // archive cannot be made.
    std::optional<std::string> archiveLocalLogToZip();

    bool isSavingLog() const;
    bool isCleaningLog() const;
    std::size_t waitingCount() const;
    // Returns once every record handed over so far has been written or is waiting.
    void waitUntilIdle();

    // At the end of a run (the monitor centre's reset): drops the shared logger once what it
    // was handed is written.
    static void reset();

    Logger();
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

private:
    // On the store's queue only.
    void saveLogToLocalFile();
    // trimLogFolder(), giving the folder's total after it.
    static std::uint64_t trimmedFolderBytes(std::uint64_t room);
    // Forgets what the logger knows of its folder: the next record walks it again.
    void forgetFolder();

    // The log folder as the records written through this logger left it: its path, its byte
    // total, the file of each log type, and the start they belong to.
    struct Folder {
        std::string root;
        std::uint64_t bytes = 0;
        std::map<std::string, std::string> files; // by log type name
        unsigned start = 0;
    };
    std::mutex folderLock_;
    std::optional<Folder> folder_;

    foundation::SerialQueue& queue_;
    std::deque<std::shared_ptr<Log>> toAddArray_;
    bool isSavingLog_ = false;
    bool isCleaningLog_ = false;
};
