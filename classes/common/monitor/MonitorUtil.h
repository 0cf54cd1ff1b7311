#pragma once
// Names of the log files and the time texts of log records.
#include <optional>
#include <string>

class MonitorUtil {
public:
    // The file of the log type: an existing "<deviceId>_<TypeName>..." file of the log folder,
    // else a new name with the current seconds.
    static std::string getLogFilePath(int logType);
    // "Crash" for 1, "Error" for 2, "Other" for anything else.
    static std::string logTypeName(int logType);
    // The current local time in the pattern; "yyyy-MM-dd HH:mm:ss" without one.
    static std::string getCurrentTimeWithFormat(const std::optional<std::string>& pattern = std::nullopt);
    static std::string getCurrentTimeInterval(); // seconds since 1970, decimal
    static std::string getUniqueIdentifier();    // time text and a new UUID
    static bool isEmpty(const std::optional<std::string>& value);
};
