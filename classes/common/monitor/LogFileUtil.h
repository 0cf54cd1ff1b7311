#pragma once
// Paths, sizes and files of the log store: the "Log" folder in the documents folder and the
// "LogData" archive folder in the caches folder.
#include <cstdint>
#include <optional>
#include <string>

class LogFileUtil {
public:
    static std::string getAppBasePath();  // the documents folder
    static std::string getLogRootPath();  // Documents/Log
    static std::string getCacheRootPath(); // Library/Caches/LogData
    // The archive's path: an existing "<deviceId>_Log..." file of the archive folder, else a
    // new name with the current seconds; creates the archive folder.
    static std::string getZipArchiveFilePath();
    // The first file under the folder whose relative path begins with the prefix.
    static std::optional<std::string> getFileNameByFilePreName(const std::string& prefix,
                                                               const std::string& folder);
    static bool isFileExisted(const std::optional<std::string>& path);
    static std::uint64_t fileSizeAtPath(const std::string& path); // 0 when missing
    static std::uint64_t getFileFolderSize(const std::string& folder);
    static bool createDirForFolerPath(const std::string& folder);
    static bool createFileForFilePath(const std::string& path);
    // Removes a file or a folder with its content. Reports false in every case, as the
    // system's callers never look at it.
    static bool removeFileAtPath(const std::string& path);
    static std::string getFullPath(const std::string& base, const std::string& add);
    static bool isStringEmpty(const std::optional<std::string>& text);
};
