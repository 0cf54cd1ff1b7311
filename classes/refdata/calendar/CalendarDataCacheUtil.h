#pragma once
// A small keyed-archive file store in the Documents folder: the default dictionary lives in
// "appDataCache.properties" (the file of the application cache), other dictionaries in files
// of their own (the festival cache). All static and thread-safe.
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

class CalendarDataCacheUtil {
public:
    using Dictionary = foundation::Value::Dictionary;

    static void loadSettingData();
    static std::optional<std::string> getSettingByKey(const std::string& key);
    // Reads the default dictionary, or creates it (empty, written at once) when missing.
    static void loadData();
    static void clearData();

    static foundation::Value getValueByKey(const std::string& key);
    static foundation::Value getValueByKey(const std::string& key, const std::string& fileName);
    // "" or the default name give the default dictionary; a file that does not read gives an
    // empty dictionary, written at once.
    static Dictionary getDicByCacheFile(const std::string& fileName);
    static bool setDicWith(const Dictionary& dictionary, const std::string& fileName);
    static bool setValueByKey(const std::string& key, const std::optional<foundation::Value>& value,
                              const std::string& fileName);
    static bool setValueByKey(const std::string& key, const std::optional<foundation::Value>& value);
};
