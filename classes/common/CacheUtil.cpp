#include "classes/common/CacheUtil.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>
#include <set>

#include "classes/common/ETagStore.h"
#include "classes/common/InternationalUtil.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Values.h"

namespace fs = std::filesystem;
using foundation::Value;

namespace {
constexpr const char* kMapFile = "appDataCache.properties";
constexpr const char* kRegistry = "clearCache.txt";
// The remembered password lives in the keychain stand-in, not in the map file.
constexpr const char* kPasswordKey = "userPwd";
constexpr const char* kPasswordService = "appDataCache";

std::recursive_mutex gMutex;
std::optional<Value::Dictionary> gMap;
// selectRemembered()'s reads by path and data type; nothing held stands for a missing file.
std::map<fs::path, std::map<int, std::shared_ptr<const CacheObject>>> gRemembered;
// The clearable-files list as its file holds it, read once: registering a file already listed
// reads and writes nothing.
struct Registry {
    fs::path path;
    Value::Array listed;
    std::set<std::string, std::less<>> names;
};
std::optional<Registry> gRegistry;

void joinRestart() {
    static std::once_flag joined;
    std::call_once(joined, [] { foundation::Sandbox::onRestart([] { CacheUtil::clearData(); }); });
}

fs::path documents() { return foundation::Sandbox::documents(); }

foundation::KeychainItem passwordItem() {
    foundation::KeychainItem item;
    item.service = kPasswordService;
    item.account = kPasswordKey;
    return item;
}

std::optional<std::string> storedPassword() {
    foundation::KeychainItem found;
    if (foundation::Keychain::query(passwordItem(), &found) != foundation::KeychainStatus::Success)
        return std::nullopt;
    return std::string(found.data.begin(), found.data.end());
}

bool storePassword(const std::string& password) {
    const std::vector<std::uint8_t> data(password.begin(), password.end());
    if (storedPassword())
        return foundation::Keychain::update(passwordItem(), nlohmann::json::object(), data) ==
               foundation::KeychainStatus::Success;
    auto item = passwordItem();
    item.data = data;
    return foundation::Keychain::add(item) == foundation::KeychainStatus::Success;
}

bool writeMapLocked() {
    return foundation::KeyedArchiver::archiveRootObject(Value(*gMap), documents() / kMapFile);
}

std::string fileName(const std::string& name, bool intl) {
    return intl ? CacheUtil::addSysLanguage(name) : name;
}

std::string relativePath(const std::string& name, bool intl, const std::string& folder) {
    const std::string file = fileName(name, intl);
    return folder.empty() ? file : folder + "/" + file;
}

// The file's path under `folder`; nothing when the name would lead outside it (names can carry
// identifiers that come from the host).
std::optional<fs::path> pathUnder(const fs::path& folder, const std::string& relative) {
    const fs::path rel = fs::path(relative).lexically_normal();
    if (relative.empty() || rel.is_absolute() || rel.empty() || *rel.begin() == "..")
        return std::nullopt;
    return folder / rel;
}

std::optional<fs::path> pathFor(const std::string& relative) { return pathUnder(documents(), relative); }

// pathFor() of the names read through selectRemembered(), under the root they were made for:
// those reads come with every request, and a remembered one then builds no path.
fs::path gPathsRoot, gPathsDocuments;
std::map<std::string, std::optional<fs::path>, std::less<>> gPaths;

const std::optional<fs::path>& rememberedPathFor(const std::string& relative) {
    fs::path root = foundation::Sandbox::root();
    if (root.native() != gPathsRoot.native()) {
        gPaths.clear();
        gPathsRoot = std::move(root);
        gPathsDocuments = documents();
    }
    auto it = gPaths.find(relative);
    if (it == gPaths.end()) it = gPaths.emplace(relative, pathUnder(gPathsDocuments, relative)).first;
    return it->second;
}

std::optional<std::string> readFile(const fs::path& p) { return foundation::AtomicFile::read(p); }

bool isEmptyFile(const fs::path& p) {
    std::error_code ec;
    return fs::file_size(p, ec) == 0 && !ec;
}

std::optional<Value> unarchive(const fs::path& p) {
    return foundation::KeyedArchiver::unarchiveObjectWithFile(p);
}

// Archives through a private file, because the archive format belongs to the archiver.
std::optional<std::string> archiveBytes(const Value& v) {
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    const fs::path dir = foundation::Sandbox::tmp();
    fs::create_directories(dir, ec);
    const fs::path tmp = dir / ("cache-archive-" + std::to_string(counter++));
    if (!foundation::KeyedArchiver::archiveRootObject(v, tmp)) return std::nullopt;
    auto bytes = readFile(tmp);
    fs::remove(tmp, ec);
    return bytes;
}

// A list or dictionary always has an archive: none means the archiver could not write it (a full
// disk), which is a failed write, unlike a value of another kind that has nothing to store.
bool archiveRefused(const CacheObject& data, int type) {
    return (type == CacheUtil::kArray || type == CacheUtil::kDictionary) && data.value();
}

void makeFolder(const std::string& folder) {
    if (folder.empty()) return;
    std::error_code ec;
    fs::create_directories(documents() / folder, ec);
}

// Under gMutex. The list of the sandbox in force, read on first use.
Registry* registry() {
    const auto path = pathFor(kRegistry);
    if (!path) return nullptr;
    if (gRegistry && gRegistry->path == *path) return &*gRegistry;
    gRegistry.emplace(Registry{*path, {}, {}});
    if (auto stored = unarchive(*path); stored && stored->array()) gRegistry->listed = *stored->array();
    for (const auto& entry : gRegistry->listed)
        if (const std::string* rel = entry.text()) gRegistry->names.insert(*rel);
    return &*gRegistry;
}

// Lists the file, and the list itself, as the merge into the list always did. Only a new name
// writes the list; a refused write leaves it unlisted in memory too, so the next save tries again.
bool registerClearableLocked(const std::string& relative) {
    Registry* reg = registry();
    if (!reg) return false;
    if (reg->names.contains(relative) && reg->names.contains(kRegistry)) return true;
    Value::Array listed = reg->listed;
    auto names = reg->names;
    for (const std::string& name : {relative, std::string(kRegistry)})
        if (names.insert(name).second) listed.emplace_back(name);
    if (!foundation::KeyedArchiver::archiveRootObject(Value(listed), reg->path)) return false;
    reg->listed = std::move(listed);
    reg->names = std::move(names);
    return true;
}

// The merge of addData for a file that holds data.
std::optional<std::string> merged(const fs::path& p, const CacheObject& data, int type,
                                  const std::string& name) {
    if (type == CacheUtil::kArray || type == CacheUtil::kDictionary) {
        auto stored = unarchive(p);
        const Value* incoming = data.value();
        if (type == CacheUtil::kArray) {
            Value::Array result;
            if (stored && stored->array()) result = *stored->array();
            if (incoming && incoming->array())
                for (const auto& e : *incoming->array())
                    if (std::find(result.begin(), result.end(), e) == result.end())
                        result.push_back(e);
            return archiveBytes(Value(std::move(result)));
        }
        Value::Dictionary result;
        if (stored && stored->dictionary()) result = *stored->dictionary();
        if (incoming && incoming->dictionary())
            for (const auto& [k, v] : *incoming->dictionary()) result[k] = v;
        return archiveBytes(Value(std::move(result)));
    }
    auto old = readFile(p);
    auto add = CacheUtil::returnData(data, type, name);
    if (!old || !add) return old;
    return *old + *add;
}
} // namespace

void CacheUtil::loadData() {
    std::lock_guard lock(gMutex);
    joinRestart();
    if (gMap) return;
    auto stored = unarchive(documents() / kMapFile);
    if (stored && stored->dictionary()) {
        gMap = *stored->dictionary();
        // A map written before the password moved to the keychain still holds it.
        if (auto it = gMap->find(kPasswordKey); it != gMap->end()) {
            if (const std::string* pwd = it->second.text())
                storePassword(*pwd);
            gMap->erase(it);
            writeMapLocked();
        }
        return;
    }
    gMap = Value::Dictionary{};
    writeMapLocked();
}

std::optional<std::string> CacheUtil::getValueByKey(const std::string& key) {
    if (key.empty()) return std::nullopt;
    std::lock_guard lock(gMutex);
    loadData();
    if (key == kPasswordKey) return storedPassword();
    auto it = gMap->find(key);
    if (it == gMap->end()) return std::nullopt;
    if (const std::string* t = it->second.text()) return *t;
    return foundation::values::stringValue(it->second.toJson());
}

bool CacheUtil::setValueByKey(const std::string& key, const std::optional<std::string>& value) {
    if (key.empty()) return false;
    std::lock_guard lock(gMutex);
    loadData();
    if (key == kPasswordKey) return storePassword(value.value_or(""));
    // A refused write leaves the map as the disk has it, so that this run reads what the next
    // start will read.
    std::optional<Value> before;
    if (auto it = gMap->find(key); it != gMap->end()) before = it->second;
    (*gMap)[key] = Value(value.value_or(""));
    if (writeMapLocked()) return true;
    if (before) (*gMap)[key] = std::move(*before);
    else gMap->erase(key);
    return false;
}

void CacheUtil::clearData() {
    std::lock_guard lock(gMutex);
    gMap.reset();
    gRemembered.clear();
    gRegistry.reset();
}

std::optional<std::string> CacheUtil::returnData(const CacheObject& data, int type,
                                                 const std::string& name) {
    const Value* v = data.value();
    switch (type) {
    case kData:
        if (v && v->bytes()) return std::string(v->bytes()->begin(), v->bytes()->end());
        if (v && v->text()) return *v->text();
        return std::nullopt;
    case kImage: {
        const foundation::Image* img = data.image();
        if (!img || img->isEmpty()) return std::nullopt;
        const bool png = name.ends_with("png") || name.ends_with("PNG");
        const auto bytes = png ? img->encodePNG() : img->encodeJPEG(0.0);
        return std::string(bytes.begin(), bytes.end());
    }
    case kText:
        if (v && v->text()) return *v->text();
        return std::nullopt;
    case kDictionary:
    case kArray:
        if (!v) return std::nullopt;
        return archiveBytes(*v);
    default: return std::nullopt;
    }
}

bool CacheUtil::saveData(const CacheObject& data, const std::string& savaName, int dataType,
                         bool ifSupportInternation, const std::string& folderName,
                         bool ifCanClear) {
    std::lock_guard lock(gMutex);
    const std::string relative = relativePath(savaName, ifSupportInternation, folderName);
    const auto path = pathFor(relative);
    if (!path) return true;
    const auto bytes = returnData(data, dataType, savaName);
    makeFolder(folderName);
    const bool written = bytes ? foundation::AtomicFile::write(*path, *bytes)
                               : !archiveRefused(data, dataType);
    gRemembered.erase(*path);
    if (relative == kRegistry) gRegistry.reset();
    if (ifCanClear) registerClearableLocked(relative);
    return written;
}

bool CacheUtil::saveData(const CacheObject& data, const std::string& savaName, int dataType,
                         bool ifSupportInternation) {
    return saveData(data, savaName, dataType, ifSupportInternation, {}, true);
}

bool CacheUtil::addData(const CacheObject& data, const std::string& addName, int dataType,
                        bool ifSupportInternation, const std::string& folderName,
                        bool ifCanClear) {
    std::lock_guard lock(gMutex);
    const std::string relative = relativePath(addName, ifSupportInternation, folderName);
    const auto path = pathFor(relative);
    if (!path) return true;
    makeFolder(folderName);
    std::error_code ec;
    // An empty file holds nothing to merge with: it takes the new data as an absent one would.
    const bool hasData = fs::exists(*path, ec) && !isEmptyFile(*path);
    const auto bytes = hasData ? merged(*path, data, dataType, addName)
                               : returnData(data, dataType, addName);
    const bool written = bytes ? foundation::AtomicFile::write(*path, *bytes)
                               : !archiveRefused(data, dataType);
    gRemembered.erase(*path);
    if (relative == kRegistry) gRegistry.reset();
    if (ifCanClear) registerClearableLocked(relative);
    return written;
}

bool CacheUtil::addData(const CacheObject& data, const std::string& addName, int dataType,
                        bool ifSupportInternation) {
    return addData(data, addName, dataType, ifSupportInternation, {}, true);
}

std::optional<std::string> CacheUtil::selectTextPrefix(const std::string& name, std::size_t maxBytes,
                                                       bool ifSupportInternation) {
    std::lock_guard lock(gMutex);
    const auto path = pathFor(relativePath(name, ifSupportInternation, {}));
    if (!path) return std::nullopt;
    auto text = foundation::AtomicFile::readPrefix(*path, maxBytes);
    if (!text || text->empty()) return std::nullopt;
    return text;
}

std::optional<Value::Array> CacheUtil::selectLeadingItems(const std::string& name, std::size_t maxItems,
                                                          bool ifSupportInternation) {
    // An item of these lists is a small record: this many bytes hold far more than are taken.
    constexpr std::size_t kMaxBytes = 16 * 1024 * 1024;
    std::lock_guard lock(gMutex);
    const auto path = pathFor(relativePath(name, ifSupportInternation, {}));
    if (!path || isEmptyFile(*path)) return std::nullopt;
    return foundation::PropertyList::readLeadingItems(*path, maxItems, kMaxBytes);
}

std::optional<CacheObject> CacheUtil::selectData(const std::string& name, int dataType,
                                                 bool ifSupportInternation,
                                                 const std::string& folderName) {
    std::lock_guard lock(gMutex);
    const auto path = pathFor(relativePath(name, ifSupportInternation, folderName));
    if (!path) return std::nullopt;
    auto bytes = readFile(*path);
    if (!bytes || bytes->empty()) return std::nullopt;
    switch (dataType) {
    case kData: return CacheObject(Value(Value::Bytes(bytes->begin(), bytes->end())));
    case kImage: {
        auto img = foundation::Image::decode(*bytes);
        if (!img) return std::nullopt;
        return CacheObject(std::move(*img));
    }
    case kText: return CacheObject(Value(std::move(*bytes)));
    case kDictionary:
    case kArray: {
        auto v = unarchive(*path);
        if (!v) return std::nullopt;
        return CacheObject(std::move(*v));
    }
    default: return std::nullopt;
    }
}

std::shared_ptr<const CacheObject> CacheUtil::selectRemembered(const std::string& name,
                                                               int dataType,
                                                               bool ifSupportInternation) {
    std::lock_guard lock(gMutex);
    joinRestart();
    const auto& path = rememberedPathFor(relativePath(name, ifSupportInternation, {}));
    if (!path) return nullptr;
    auto& byType = gRemembered[*path];
    if (auto it = byType.find(dataType); it != byType.end()) return it->second;
    auto read = selectData(name, dataType, ifSupportInternation);
    auto kept = read ? std::make_shared<const CacheObject>(std::move(*read)) : nullptr;
    byType[dataType] = kept;
    return kept;
}

bool CacheUtil::deleteData(const std::string& name, int dataType, bool ifSupportInternation,
                           const std::string& folderName) {
    (void)dataType; // the empty text is stored whatever the type
    return saveData(CacheObject(Value(std::string())), name, kText, ifSupportInternation,
                    folderName, false);
}

bool CacheUtil::registerClearable(const std::string& name, bool ifSupportInternation) {
    std::lock_guard lock(gMutex);
    return registerClearableLocked(relativePath(name, ifSupportInternation, {}));
}

bool CacheUtil::clearCache(const std::string& name) {
    // The tagged-reply stores keep their files in memory and write them behind: emptied first,
    // so that no write of theirs lands after the files are gone.
    ETagStore::forgetAll();
    std::lock_guard lock(gMutex);
    gRemembered.clear();
    // A removal the disk refuses is said, and what stays is listed again, so that the next clear
    // tries it once more.
    auto remove = [](const fs::path& p) {
        std::error_code ec;
        fs::remove_all(p, ec);
        return !ec;
    };
    bool removed = true;
    if (auto p = pathFor(name)) removed = remove(*p);
    std::vector<std::string> stayed;
    if (const Registry* reg = registry())
        for (const auto& entry : reg->listed)
            if (const std::string* rel = entry.text())
                if (auto p = pathFor(*rel); p && !remove(*p)) stayed.push_back(*rel);
    gRegistry.reset();
    for (const auto& rel : stayed)
        if (rel != kRegistry) registerClearableLocked(rel);
    return removed && stayed.empty();
}

std::string CacheUtil::addSysLanguage(const std::string& name) {
    return InternationalUtil::userLanguage() + "_" + name;
}
