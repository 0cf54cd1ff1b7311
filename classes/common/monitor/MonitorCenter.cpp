/*
 * Turns texts and exception reports into log records, and sends the collected logs to the host
 * once they outgrow a threshold. Creating the shared centre installs the crash handler and starts
 * one background check of the log folder. That check pauses the logger, trims and zips the folder
 * and posts the archive; the reply then either clears the folders or keeps them, and the logger
 * resumes. Every startCleanLog() therefore needs a stopCleanLog() on whichever path ends the
 * upload, or records would stay queued in memory.
 */
#include "classes/common/monitor/MonitorCenter.h"

#include <execinfo.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/Url.h"
#include "classes/common/monitor/CrashHandler.h"
#include "classes/common/monitor/Log.h"
#include "classes/common/monitor/LogFileUtil.h"
#include "classes/common/monitor/Logger.h"
#include "classes/common/monitor/MonitorUtil.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Uuid.h"
#include "platform/foundation/Values.h"
#include "platform/net/MimeType.h"
#include "platform/net/URL.h"
#include "platform/net/URLConnection.h"

// Deflate cannot shrink every kind of data and a zip adds headers for each entry, so an archive
// can be larger than its folder. With the folder bound at 8 MiB, the upload limit must be at least
// 16 MiB.
static_assert(MonitorCenter::kMaxUploadBytes >= 2 * Logger::kMaxFolderBytes,
              "the archive of a full log folder must stay readable for its upload");

namespace {
std::mutex gMonitorCenterSingletonLock;
std::shared_ptr<MonitorCenter>& singleton() {
    static std::shared_ptr<MonitorCenter> s;
    return s;
}

// Builds the form body: one part per parameter, then the file part, then the closing delimiter.
// The blank line after a part's headers is what separates them from its value. Without file
// content the file part is left out.
std::string multipartBody(const std::string& boundary, const std::optional<MonitorCenter::Params>& parameters,
                          const std::string& field, const std::string& fileName,
                          const std::optional<std::string>& file, const std::string& mimeType) {
    std::string body;
    // The file is the bulk of the body: copied once, straight into its place.
    if (file) body.reserve(file->size() + 1024);
    if (parameters) {
        for (const auto& [name, value] : *parameters) {
            body += "--" + boundary + "\r\n";
            body += "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n";
            body += value + "\r\n";
        }
    }
    if (file) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + field + "\"; filename=\"" + fileName + "\"\r\n";
        body += "Content-Type: " + mimeType + "\r\n\r\n";
        body += *file;
        body += "\r\n";
    }
    // The two trailing dashes mark the end of the form; they are written even when there are no
    // parts.
    body += "--" + boundary + "--\r\n";
    return body;
}

// The host's verdict on an upload: accepted only on a JSON reply whose "statusCode" is "Y".
std::pair<bool, std::string> verdict(const net::URLConnection::SyncResult& result) {
    // A transport error is settled before the body is looked at. Code 7 without a description
    // gives "upload failed (7)"; with one, a colon and the description follow.
    if (result.error) {
        const std::string why = result.error->description();
        return {false, "upload failed (" + std::to_string(result.error->code) + ")" + (why.empty() ? "" : ": " + why)};
    }
    ReplyTexts texts = ReplyTexts::standard();
    texts.noBody = texts.notJson = texts.notObject = "upload reply could not be parsed";
    texts.refusalTextAsIs = true;
    const auto reply = examineBody(result.data, texts);
    if (!reply) return {false, reply.error()};
    return {true, foundation::values::stringValue(foundation::values::field(*reply, "statusDescription"))};
}
} // namespace

MonitorCenter::MonitorCenter() : logger_(Logger::sharedLogger()) {}

// Runs under the lock, so the centre, the crash handler and the startup check are set up once
// however many threads ask first. The future is stored before the task starts, which lets reset()
// wait for a check that has not begun yet.
std::shared_ptr<MonitorCenter> MonitorCenter::sharedMonitorCenter() {
    std::lock_guard lock(gMonitorCenterSingletonLock);
    auto& s = singleton();
    if (s) return s;
    s = std::make_shared<MonitorCenter>();
    CrashHandler::install(MonitorUtil::getLogFilePath(kLogTypeCrash));
    auto done = std::make_shared<std::promise<void>>();
    s->startupCheck_ = done->get_future().share();
    // The weak pointer keeps the task from prolonging the centre's life. The promise is fulfilled
    // even after an exception or when the centre is gone, otherwise reset() would wait for ever.
    foundation::Dispatch::globalAsync([weak = std::weak_ptr<MonitorCenter>(s), done] {
        try {
            if (auto self = weak.lock()) self->localLogFileHandle();
        } catch (...) {
        }
        done->set_value();
    });
    return s;
}

// The singleton is detached under the lock but waited for outside it, so other threads are not
// held up by a running archive job. The startup check must finish first, since it still uses the
// logger that is dropped last.
void MonitorCenter::reset() {
    std::shared_ptr<MonitorCenter> old;
    {
        std::lock_guard lock(gMonitorCenterSingletonLock);
        old = std::move(singleton());
    }
    if (old && old->startupCheck_.valid()) old->startupCheck_.wait();
    CrashHandler::restore();
    Logger::reset();
}

void MonitorCenter::logInfo(const std::optional<std::string>& text, int type) {
    if (!text) return;
    // The first use may create the centre and install handlers, so this is done away from the
    // caller's thread on a copy of the text.
    foundation::Dispatch::globalAsync([text = *text, type] {
        try {
            sharedMonitorCenter()->logWithContent(text, std::nullopt, type);
        } catch (...) {
            // Reporting an error must never become one.
        }
    });
}

void MonitorCenter::logInfo(const char* text, int type) {
    // A std::string must not be built from a null pointer. The explicit optional selects the other
    // overload; passing the pointer on would call this one again.
    if (text) logInfo(std::optional<std::string>(text), type);
}

// Absent content is dropped, while empty content still makes a record. Title "Net" and content
// "timeout" give "[time][Net]", then "timeout", each ending in CR LF. The time is taken here, so a
// record held back during an upload keeps the moment it was reported.
void MonitorCenter::logWithContent(const std::optional<std::string>& content,
                                   const std::optional<std::string>& title, int logType) {
    if (!content) return;
    auto log = std::make_shared<Log>();
    log->logID = MonitorUtil::getUniqueIdentifier();
    const std::string time = MonitorUtil::getCurrentTimeWithFormat();
    log->title = title && !title->empty() ? "[" + time + "][" + *title + "]\r\n" : "[" + time + "]\r\n";
    log->message = *content + "\r\n";
    log->logType = logType;
    logger_->addNewLogToLogger(std::move(log));
}

// Needs an object with an array under "LogContent"; anything else is ignored without a record.
// Frames that are not strings are skipped: ["a", 7, "", "b"] is logged as the lines a and b,
// followed by the empty line that ends a crash record.
void MonitorCenter::logInfoForException(const nlohmann::json& info) {
    if (!info.is_object()) return;
    const auto content = info.find("LogContent");
    if (content == info.end() || !content->is_array()) return;
    std::vector<std::string> lines;
    for (const auto& frame : *content)
        if (frame.is_string()) lines.push_back(frame.get<std::string>());
    const auto description = info.find("LogDescription");
    std::optional<std::string> title;
    if (description != info.end() && description->is_string()) title = description->get<std::string>();
    logWithContent(assembleLogContentForArray(lines), title, kLogTypeCrash);
}

void MonitorCenter::handleSignal(const nlohmann::json& info) {
    // The handlers go first, so a fault while this record is being made takes the default action
    // instead of being captured as well.
    uninstallCrashHandler();
    logInfoForException(info);
}

void MonitorCenter::handleNSException(const nlohmann::json& info) {
    uninstallCrashHandler();
    logInfoForException(info);
}

void MonitorCenter::uninstallCrashHandler() { CrashHandler::uninstall(); }

std::vector<std::string> MonitorCenter::callstackAsArray() {
    void* frames[128];
    const int count = backtrace(frames, 128);
    std::vector<std::string> lines;
    if (count <= 0) return lines;
    // backtrace_symbols() returns one allocated block holding both the pointers and their texts,
    // so a single free releases it all, and the lines are copied out before that.
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    if (!symbols) return lines;
    for (int i = 0; i < count; ++i) lines.emplace_back(symbols.get()[i]);
    return lines;
}

std::string MonitorCenter::assembleLogContentForArray(const std::vector<std::string>& lines) {
    std::string content;
    for (const auto& line : lines)
        if (!line.empty()) content += line + "\r\n";
    return content;
}

void MonitorCenter::localLogFileHandle() {
    const std::string folder = LogFileUtil::getLogRootPath();
    // A folder exactly at the threshold is not uploaded yet.
    if (LogFileUtil::getFileFolderSize(folder) <= kUploadThreshold) return;
    // Trimming and zipping need a folder nobody writes to, and this call returns only when that
    // holds.
    logger_->startCleanLog();
    // Logs that grew past the bound before it was kept (or crash records beside it) are brought
    // within it before they are zipped, so the archive stays small enough to read and send.
    Logger::trimLogFolder();
    // Measured again because trimming drops whole files: a lone 9 MiB file is over the 8 MiB bound
    // and goes completely, leaving nothing to send.
    if (LogFileUtil::getFileFolderSize(folder) <= kUploadThreshold) {
        logger_->stopCleanLog();
        return;
    }
    const auto archive = logger_->archiveLocalLogToZip();
    if (!archive) {
        // Without an archive there is nothing to send; the records must not wait for ever.
        logger_->stopCleanLog();
        return;
    }
    // From here the upload's completion is responsible for letting the logger write again.
    uploadFileAtPath(*archive);
}

void MonitorCenter::uploadFileAtPath(const std::string& archivePath) {
    std::string url = Url::appendToTovane3GRootUrl("tovane3g/UploadServlet");
    std::string query;
    for (const auto& [name, value] : BaseEngine::addBaseParams())
        query += (query.empty() ? "" : "&") + name + "=" + Url::urlEncodeValue(value);
    url = net::URL::appendingQuery(url, query);
    // The completion holds the centre weakly, so a reply that arrives after the centre is gone
    // does nothing.
    uploadFileAtPath(archivePath, "file", url, std::nullopt,
                     [weak = weak_from_this()](bool accepted, const std::string&) {
                         auto self = weak.lock();
                         if (!self) return;
                         if (accepted)
                             self->clearCacheData();
                         else
                             self->logger_->stopCleanLog(); // the logs stay for the next start
                     });
}

void MonitorCenter::uploadFileAtPath(const std::string& path, const std::string& field, const std::string& url,
                                     const std::optional<Params>& parameters, UploadCompletion completion) {
    // The archive is read into memory before this method returns, so the request no longer depends
    // on the file.
    const auto file = foundation::AtomicFile::read(path, kMaxUploadBytes);
    const std::string boundary = generateBoundaryString();
    net::URLRequest request(url, net::CachePolicy::ReloadIgnoringLocalCacheData, 30.0);
    request.setMethod("POST");
    request.setHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
    request.setBody(multipartBody(boundary, parameters, field, std::filesystem::path(path).filename().string(), file,
                                  mimeTypeForPath(path)));
    // The send blocks its thread until the reply or an error, so it runs in the background; the
    // completion is then handed to the main queue.
    foundation::Dispatch::globalAsync([request = std::move(request), completion = std::move(completion)] {
        auto result = verdict(net::URLConnection::sendSynchronousRequest(request));
        foundation::Dispatch::mainAsync([completion, result = std::move(result)] {
            if (completion) completion(result.first, result.second);
        });
    });
}

// The order matters. The crash file can be reopened only after its folder is removed, or the
// handler would go on writing to a deleted file. The logger resumes last, as its waiting records
// create the folder anew and would otherwise be deleted with it.
void MonitorCenter::clearCacheData() {
    LogFileUtil::removeFileAtPath(LogFileUtil::getLogRootPath());
    LogFileUtil::removeFileAtPath(LogFileUtil::getCacheRootPath());
    // The crash file went with the folder: crashes from now on start the new one.
    if (CrashHandler::isInstalled()) CrashHandler::reopen(MonitorUtil::getLogFilePath(kLogTypeCrash));
    logger_->stopCleanLog();
}

// A new UUID each time makes it practically impossible for the file's bytes to contain the
// delimiter.
std::string MonitorCenter::generateBoundaryString() { return "Boundary-" + foundation::uuidString(); }

std::string MonitorCenter::mimeTypeForPath(const std::string& path) {
    // The extension is passed with its dot, ".zip" for "a.log.zip", and is empty for a name
    // without one.
    return net::mimeTypeForExtension(std::filesystem::path(path).extension().string());
}
