#pragma once
// Small data kept on the device for every subsystem: a persisted key-value map
// ("appDataCache.properties") and named files of five data types in the documents folder,
// optionally per interface language ("<lang>_<name>") and optionally registered in
// "clearCache.txt" so that one clear removes them all. One lock guards the map and the files:
// they are used from the main thread and from background threads.
#include <memory>
#include <optional>
#include <string>

#include "classes/common/CacheObject.h"

class CacheUtil {
public:
    enum DataType : int { kData = 0, kImage = 1, kText = 2, kDictionary = 3, kArray = 4 };

    // Key-value map. "userPwd" is kept in the keychain, not in the map file.
    static void loadData();
    static std::optional<std::string> getValueByKey(const std::string& key);
    // False for an empty key; nothing is stored as "".
    static bool setValueByKey(const std::string& key, const std::optional<std::string>& value);
    static void clearData();

    // Named files; `folderName` "" means none. The short forms register the file as clearable.
    // False when the file could not be written (a full disk, a folder that cannot be made).
    static bool saveData(const CacheObject& data, const std::string& savaName, int dataType,
                         bool ifSupportInternation, const std::string& folderName,
                         bool ifCanClear);
    static bool saveData(const CacheObject& data, const std::string& savaName, int dataType,
                         bool ifSupportInternation);
    // Merges: arrays gain the elements they lack, dictionaries take the new values, other
    // types append the new bytes. An absent or empty file simply takes the new data.
    static bool addData(const CacheObject& data, const std::string& addName, int dataType,
                        bool ifSupportInternation, const std::string& folderName, bool ifCanClear);
    static bool addData(const CacheObject& data, const std::string& addName, int dataType,
                        bool ifSupportInternation);
    // Nothing when the file is missing or empty.
    static std::optional<CacheObject> selectData(const std::string& name, int dataType,
                                                 bool ifSupportInternation,
                                                 const std::string& folderName = {});
    // Bounded reads of a named file that may have grown without bound: at most the first
    // `maxBytes` of a text file, or the first `maxItems` items of an array file (see
    // PropertyList::readLeadingItems). Nothing when the file is missing or empty.
    static std::optional<std::string> selectTextPrefix(const std::string& name, std::size_t maxBytes,
                                                       bool ifSupportInternation);
    static std::optional<foundation::Value::Array> selectLeadingItems(const std::string& name, std::size_t maxItems,
                                                                      bool ifSupportInternation);
    // selectData() read from memory after the first read: writes, clears and a restart through
    // this class make the next read go to the file again. For small files read on every request.
    static std::shared_ptr<const CacheObject> selectRemembered(const std::string& name, int dataType,
                                                               bool ifSupportInternation);
    // Saves "" under the name (not registered).
    static bool deleteData(const std::string& name, int dataType, bool ifSupportInternation,
                           const std::string& folderName = {});
    // Fetches the URL synchronously with the base parameters and keeps a non-empty body as a
    // dictionary-type file (an archive of the bytes), not clearable. Returns the body; nothing
    // when the request failed. Runs on a background thread.
    static std::optional<std::string> queryDataOnline(const std::string& url,
                                                      const std::string& name,
                                                      bool ifSupportInternation,
                                                      const std::string& folderName = {});
    // Registers a file that its owner writes itself as clearable; a name already listed costs
    // no read or write of the list. False when the list could not be written.
    static bool registerClearable(const std::string& name, bool ifSupportInternation);
    // Removes the named file and every registered one.
    static bool clearCache(const std::string& name);

    static std::string addSysLanguage(const std::string& name);
    // The bytes a file of that type holds for the object; nothing for other types or objects.
    static std::optional<std::string> returnData(const CacheObject& data, int type,
                                                 const std::string& name);
};
