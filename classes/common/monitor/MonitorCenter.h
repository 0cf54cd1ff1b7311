#pragma once
// The monitor centre: turns crashes and reported errors into log records for the log store
// (Logger), and once per process start zips and uploads the log folder when it has grown past
// 10240 bytes. Created once by the start-up data loading; creating it installs the crash
// handlers (CrashHandler) and queues the size check.
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class Logger;

class MonitorCenter : public std::enable_shared_from_this<MonitorCenter> {
public:
    using Params = std::map<std::string, std::string>;
    using UploadCompletion = std::function<void(bool accepted, const std::string& message)>;

    static constexpr int kLogTypeCrash = 1;
    static constexpr int kLogTypeError = 2;
    static constexpr std::uint64_t kUploadThreshold = 10240; // bytes; more than this is uploaded
    // The largest file an upload reads: twice the log folder's bound, which its archive never
    // reaches. A larger file is not read (its part is left out), so a start cannot be held up
    // or its memory exhausted by one.
    static constexpr std::size_t kMaxUploadBytes = 16u * 1024 * 1024;

    static std::shared_ptr<MonitorCenter> sharedMonitorCenter();

    // Records the text in the log of its type, on a background queue; never raises. Nothing
    // for an absent text.
    static void logInfo(const std::optional<std::string>& text, int type);
    static void logInfo(const char* text, int type);
    // Builds one record ("[time][title]" or "[time]", then the content) and queues it.
    void logWithContent(const std::optional<std::string>& content, const std::optional<std::string>& title,
                        int logType);
    // A crash capture dictionary: "LogContent" (frames) and "LogDescription" (title).
    void logInfoForException(const nlohmann::json& info);
    void handleSignal(const nlohmann::json& info);
    void handleNSException(const nlohmann::json& info);
    void uninstallCrashHandler();
    static std::vector<std::string> callstackAsArray();
    static std::string assembleLogContentForArray(const std::vector<std::string>& lines);

    // The start-up size check: archive and upload when the log folder is over the threshold.
    void localLogFileHandle();
    void uploadFileAtPath(const std::string& archivePath);
    // Posts the file (when it can be read within kMaxUploadBytes) as a multipart part; the
    // completion runs on the main thread.
    void uploadFileAtPath(const std::string& path, const std::string& field, const std::string& url,
                          const std::optional<Params>& parameters, UploadCompletion completion);
    // Removes the log and archive folders, then lets waiting records be written.
    void clearCacheData();
    static std::string generateBoundaryString();
    static std::string mimeTypeForPath(const std::string& path);

    const std::shared_ptr<Logger>& logger() const { return logger_; }

    // The program's last step (a run that did not crash leaves no crash record): waits for the
    // start-up check, puts back the signal actions and drops the singleton and the log store's
    // state. Tests end each case with it.
    static void reset();

    MonitorCenter();
    MonitorCenter(const MonitorCenter&) = delete;
    MonitorCenter& operator=(const MonitorCenter&) = delete;

private:
    std::shared_ptr<Logger> logger_;
    std::shared_future<void> startupCheck_;
};
