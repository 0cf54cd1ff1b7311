/*
 * Turns a log type into a file path and the clock into time texts; everything is worked out per
 * call and nothing is held between calls.
 */
#include "classes/common/monitor/MonitorUtil.h"

#include <chrono>

#include "classes/common/DeviceCalendar.h"
#include "classes/common/DeviceInfo.h"
#include "classes/common/monitor/LogFileUtil.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Uuid.h"

std::string MonitorUtil::logTypeName(int logType) {
    switch (logType) {
    case 1:
        return "Crash";
    case 2:
        return "Error";
    default:
        return "Other";
    }
}

// A file already in the folder under the device and type prefix wins, so records of one type go on
// in the same file. With no match, type 1 at second 1700000000 gives
// "<deviceId>_Crash_1700000000.txt". The fallback name is built either way, since value_or takes a
// finished argument.
std::string MonitorUtil::getLogFilePath(int logType) {
    const std::string prefix = DeviceInfo::getCurrentDeviceUUID() + "_" + logTypeName(logType);
    const std::string folder = LogFileUtil::getLogRootPath();
    const std::string name = LogFileUtil::getFileNameByFilePreName(prefix, folder)
                                 .value_or(prefix + "_" + getCurrentTimeInterval() + ".txt");
    return LogFileUtil::getFullPath(folder, name);
}

std::string MonitorUtil::getCurrentTimeWithFormat(const std::optional<std::string>& pattern) {
    return DeviceCalendar::format(foundation::Clock::current().wallNow(),
                                  pattern.value_or("yyyy-MM-dd HH:mm:ss"));
}

std::string MonitorUtil::getCurrentTimeInterval() {
    const auto since = foundation::Clock::current().wallNow().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

std::string MonitorUtil::getUniqueIdentifier() { return getCurrentTimeWithFormat() + foundation::uuidString(); }

// Only an absent value counts; a present text of length zero gives false.
bool MonitorUtil::isEmpty(const std::optional<std::string>& value) { return !value.has_value(); }
