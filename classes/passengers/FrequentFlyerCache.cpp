/*
 * Keeps the signed-in user's saved passengers in the documents directory, in one archive file per
 * user id. Each single change reads the whole list, edits it and writes it all back. Alongside, a
 * map in memory, guarded by the mutex, remembers for which file writeData() failed and which
 * passenger ids single changes have stored since; a later successful writeData() clears that
 * entry. Without a usable user id, reads find nothing and storing a list fails.
 */
#include "classes/passengers/FrequentFlyerCache.h"

#include <algorithm>

#include "classes/common/SharedInstance.h"
#include "classes/common/SignedInUser.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Sandbox.h"

namespace {
SharedInstance<FrequentFlyerCache> gFrequentFlyerCache;

// The id becomes the start of a file name, so just ASCII letters, digits, _ and - pass; a slash in
// it would change the directory the path names.
bool frequentFlyerCacheSafeId(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}
} // namespace

std::shared_ptr<FrequentFlyerCache> FrequentFlyerCache::getInstance() { return gFrequentFlyerCache.get(); }

std::filesystem::path FrequentFlyerCache::getFullPath(const std::string& fileName) const {
    return foundation::Sandbox::documents() / fileName;
}

std::filesystem::path PassengerCache::creatFilerPath(const std::string& fileName) {
    return foundation::Sandbox::documents() / fileName;
}

std::optional<std::filesystem::path> FrequentFlyerCache::cacheFile() const {
    const SignedInIds user = SignedInUser::current();
    if (!frequentFlyerCacheSafeId(user.userId)) return std::nullopt;
    return getFullPath(user.userId + "frequentFlyerCache.txt");
}

// Nothing means no usable user id, no readable file, or bytes that do not hold an archived array;
// an archived empty array gives an empty list. readKept() passes that difference on, readData()
// drops it.
std::optional<std::vector<FrequentFlyer>> FrequentFlyerCache::readFile() const {
    const auto file = cacheFile();
    if (!file) return std::nullopt;
    const auto bytes = foundation::AtomicFile::read(*file);
    if (!bytes) return std::nullopt;
    const auto root = foundation::KeyedArchiver::unarchiveObjectWithData(*bytes);
    if (!root || !root->array()) return std::nullopt;
    std::vector<FrequentFlyer> list;
    for (const auto& entry : *root->array())
        if (entry.dictionary()) list.push_back(FrequentFlyer::decode(entry));
    return list;
}

std::vector<FrequentFlyer> FrequentFlyerCache::readData() const {
    return readFile().value_or(std::vector<FrequentFlyer>{});
}

std::optional<std::vector<FrequentFlyer>> FrequentFlyerCache::readKept() const { return readFile(); }

std::string FrequentFlyerCache::refusalKey() const { return cacheFile().value_or(std::filesystem::path{}).string(); }

bool FrequentFlyerCache::refusedWholeList() const {
    const std::string key = refusalKey();
    std::lock_guard lock(mutex_);
    return refused_.contains(key);
}

std::set<std::string> FrequentFlyerCache::takenSinceRefusal() const {
    const std::string key = refusalKey();
    std::lock_guard lock(mutex_);
    const auto it = refused_.find(key);
    return it == refused_.end() ? std::set<std::string>{} : it->second;
}

// Does nothing unless a refused list is on record for this file. A record without an id cannot be
// noted.
void FrequentFlyerCache::noteTaken(const FrequentFlyer& record) const {
    if (!record.userCustId || record.userCustId->empty()) return;
    const std::string key = refusalKey();
    std::lock_guard lock(mutex_);
    if (const auto it = refused_.find(key); it != refused_.end()) it->second.insert(*record.userCustId);
}

bool FrequentFlyerCache::store(const std::vector<FrequentFlyer>& list) const {
    const auto file = cacheFile();
    if (!file) return false;
    foundation::Value::Array entries;
    for (const auto& f : list) entries.push_back(f.encode());
    std::error_code ec;
    // The error code keeps a failure here from throwing; the write that follows decides the
    // result.
    std::filesystem::create_directories(file->parent_path(), ec);
    return foundation::AtomicFile::write(*file, foundation::KeyedArchiver::archivedData(foundation::Value(entries)),
                                         0600);
}

bool FrequentFlyerCache::writeData(const std::vector<FrequentFlyer>& list) const {
    const bool written = store(list);
    const std::string key = refusalKey();
    std::lock_guard lock(mutex_);
    // A list refused is newer than every change the file took before it: those no longer win.
    if (written) refused_.erase(key);
    else refused_[key].clear();
    return written;
}

bool FrequentFlyerCache::insertFrequentFlyer(const std::optional<FrequentFlyer>& record) const {
    if (!record) return true;
    auto list = readData();
    auto found = std::find_if(list.begin(), list.end(), [&](const FrequentFlyer& e) { return e.isEqual(*record); });
    if (found == list.end()) {
        list.push_back(*record);
    } else {
        // The entry's own form finds its position, as the list's index search does.
        const FrequentFlyer match = *found;
        auto at = std::find_if(list.begin(), list.end(), [&](const FrequentFlyer& x) { return x.isEqual(match); });
        *(at == list.end() ? found : at) = *record;
    }
    // An id is noted only once the file holds the change, so a failed write leaves the refusal
    // notes as they were.
    if (!store(list)) return false;
    noteTaken(*record);
    return true;
}

bool FrequentFlyerCache::modifyFrequentFlyer(const std::optional<FrequentFlyer>& record, std::int32_t index) const {
    if (!record) return true;
    auto list = readData();
    // An index outside the list changes nothing and still returns true; false means the write
    // failed.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return true;
    list[static_cast<std::size_t>(index)] = *record;
    if (!store(list)) return false;
    noteTaken(*record);
    return true;
}

// An empty list is written instead of removing the file, so after a successful write readKept()
// gives an empty list, not nothing.
bool FrequentFlyerCache::deleteData() const { return writeData({}); }

bool FrequentFlyerCache::deleteDataFromNet() const {
    auto list = readData();
    std::erase_if(list, [](const FrequentFlyer& f) { return f.isFromNet; });
    // Uses store() rather than writeData(): this is the old list with entries taken out, not a new
    // whole list, so a standing refusal and its noted ids stay.
    return store(list);
}
