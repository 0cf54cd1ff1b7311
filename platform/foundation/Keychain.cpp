/*
 * Stores items as a JSON list in one file and keeps no copy in memory between calls. Each
 * operation loads the whole list; those that change it write the whole list back and report IO
 * when that fails. One process-wide lock is held from load to save, so changes made by two threads
 * cannot overwrite each other. The file's path is worked out anew at each load and save, so a
 * newly set path applies from the next operation on.
 */
#include "platform/foundation/Keychain.h"

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <mutex>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/HexBytes.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Values.h"

namespace foundation {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A list of items whose attributes nest a few levels at most.
constexpr int kMaxKeychainDepth = 32;

// Recursive because the operations hold it while load() and save() call Keychain::filePath(),
// which locks it again on the same thread.
std::recursive_mutex& mutex() {
    static std::recursive_mutex m;
    return m;
}
// Used only under mutex(); an empty path means none was set.
fs::path& configuredPath() {
    // Never destroyed: background jobs may read it while the process exits.
    static fs::path* p = new fs::path;
    return *p;
}

// Every read goes back to the file: a damage is told once per process, not on every read.
void warnOnce(const char* what) {
    static std::atomic<bool> told{false};
    // exchange returns the old value, so just one of several racing threads prints. The flag is
    // shared by all messages: the first kind of damage silences the others.
    if (!told.exchange(true)) std::cerr << "keychain: " << what << "\n";
}

// An empty text or non-object attributes in `match` accept anything, so a match with nothing
// filled in fits every item; its data is not compared. Attributes need only be contained: {"a":1}
// fits an item with {"a":1,"b":2}, but not one with {"b":2}.
bool matches(const KeychainItem& match, const KeychainItem& item) {
    if (!match.service.empty() && match.service != item.service) return false;
    if (!match.account.empty() && match.account != item.account) return false;
    if (!match.accessGroup.empty() && match.accessGroup != item.accessGroup) return false;
    if (match.attributes.is_object()) {
        for (const auto& [k, v] : match.attributes.items()) {
            auto it = item.attributes.find(k);
            if (it == item.attributes.end() || *it != v) return false;
        }
    }
    return true;
}

// Unlike in matches(), an empty text is a value of its own here: items differing only in an empty
// and a filled access group are two items.
bool sameIdentity(const KeychainItem& a, const KeychainItem& b) {
    return a.service == b.service && a.account == b.account && a.accessGroup == b.accessGroup;
}

// A text field of a stored item: "" when absent, nothing when it has another type.
std::optional<std::string> textField(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return std::string();
    if (!it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<KeychainItem> itemFrom(const json& j) {
    if (!j.is_object()) return std::nullopt;
    auto service = textField(j, "service"), account = textField(j, "account"),
         group = textField(j, "accessGroup"), data = textField(j, "data");
    if (!service || !account || !group || !data) return std::nullopt;
    KeychainItem item;
    item.service = std::move(*service);
    item.account = std::move(*account);
    item.accessGroup = std::move(*group);
    if (auto it = j.find("attributes"); it != j.end()) {
        if (!it->is_object()) return std::nullopt;
        item.attributes = *it;
    }
    // Absent data came back as "", which decodes to no bytes, so such an item is kept; text that
    // is not hex drops the whole item.
    auto bytes = bytesFromHex(*data);
    if (!bytes) return std::nullopt;
    item.data = std::move(*bytes);
    return item;
}

// The whole keychain; an unreadable file reads as empty (as a fresh device would) and an item of
// the wrong shape is left out, so a damaged file cannot stop the program at every start.
std::vector<KeychainItem> load() {
    std::vector<KeychainItem> items;
    auto text = AtomicFile::read(Keychain::filePath());
    if (!text) return items;
    const json doc = values::parseBounded(*text, kMaxKeychainDepth).value_or(json());
    // For a document that is not an object, end() stands for "no list", so text that did not parse
    // and a missing "items" key meet in the same test.
    const auto list = doc.is_object() ? doc.find("items") : doc.end();
    if (list == doc.end() || !list->is_array()) {
        if (!text->empty()) warnOnce("the keychain file is no list of items: read as empty");
        return items;
    }
    for (const auto& j : *list) {
        if (auto item = itemFrom(j)) items.push_back(std::move(*item));
        else warnOnce("left out a keychain item of the wrong shape");
    }
    return items;
}

bool save(const std::vector<KeychainItem>& items) {
    // This list replaces the file's content, so an item load() left out is no longer there
    // afterwards.
    json list = json::array();
    for (const auto& item : items) {
        list.push_back({{"service", item.service},
                        {"account", item.account},
                        {"accessGroup", item.accessGroup},
                        {"attributes", item.attributes},
                        {"data", hexFromBytes(item.data)}});
    }
    fs::path path = Keychain::filePath();
    std::error_code ec;
    // The error code keeps this from throwing and is not looked at; the result of the write below
    // is what counts.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    json doc = {{"items", std::move(list)}};
    // With `replace`, invalid UTF-8 in a text becomes a replacement character instead of making
    // dump throw. The data is unaffected, being hex.
    return AtomicFile::write(path, doc.dump(1, ' ', false, json::error_handler_t::replace), 0600);
}

} // namespace

// Items in the previous file are not moved. Setting an empty path brings back the environment
// variable or the default.
void Keychain::setFilePath(const fs::path& path) {
    std::lock_guard lock(mutex());
    configuredPath() = path;
}

fs::path Keychain::filePath() {
    {
        std::lock_guard lock(mutex());
        if (!configuredPath().empty()) return configuredPath();
    }
    if (const char* env = std::getenv("LANYU_KEYCHAIN"); env && *env) return env;
    // Beside the sandbox root, not inside it, so that a reinstall keeps it.
    fs::path root = Sandbox::root();
    // A root of /data/app gives /data/app-keychain.json.
    return root.parent_path() / (root.filename().string() + "-keychain.json");
}

// Only service, account and access group decide what a duplicate is; different data or attributes
// do not make a new item.
KeychainStatus Keychain::add(const KeychainItem& item) {
    std::lock_guard lock(mutex());
    auto items = load();
    for (const auto& existing : items)
        if (sameIdentity(existing, item)) return KeychainStatus::DuplicateItem;
    items.push_back(item);
    // itemFrom() refuses attributes that are present but no object, so a null saved here would
    // lose the item at the next load.
    if (!items.back().attributes.is_object()) items.back().attributes = json::object();
    return save(items) ? KeychainStatus::Success : KeychainStatus::IO;
}

// With several matches the first in the file wins, which is the one added earliest. `out` may be
// null to test for existence, and stays untouched when nothing matches.
KeychainStatus Keychain::query(const KeychainItem& match, KeychainItem* out) {
    std::lock_guard lock(mutex());
    for (auto& item : load()) {
        if (matches(match, item)) {
            if (out) *out = std::move(item);
            return KeychainStatus::Success;
        }
    }
    return KeychainStatus::ItemNotFound;
}

std::vector<KeychainItem> Keychain::queryAll(const KeychainItem& match) {
    std::lock_guard lock(mutex());
    std::vector<KeychainItem> found;
    for (auto& item : load())
        if (matches(match, item)) found.push_back(std::move(item));
    return found;
}

// Changes every matching item. Attributes are merged key by key: {"a":1,"b":2} updated with
// {"b":3} becomes {"a":1,"b":3}, and a key given as null is stored as null, not removed. Null
// attributes or absent data leave that part alone, while an empty data vector clears it. Service,
// account and access group never change, so no duplicates can arise.
KeychainStatus Keychain::update(const KeychainItem& match, const json& attributes,
                                const std::optional<std::vector<std::uint8_t>>& data) {
    if (!attributes.is_null() && !attributes.is_object()) return KeychainStatus::Param;
    std::lock_guard lock(mutex());
    auto items = load();
    bool any = false;
    for (auto& item : items) {
        if (!matches(match, item)) continue;
        any = true;
        if (attributes.is_object())
            for (const auto& [k, v] : attributes.items()) item.attributes[k] = v;
        if (data) item.data = *data;
    }
    if (!any) return KeychainStatus::ItemNotFound;
    return save(items) ? KeychainStatus::Success : KeychainStatus::IO;
}

// Removes all matches, not just the first; a match with nothing filled in empties the keychain.
KeychainStatus Keychain::remove(const KeychainItem& match) {
    std::lock_guard lock(mutex());
    auto items = load();
    auto before = items.size();
    std::erase_if(items, [&](const KeychainItem& item) { return matches(match, item); });
    // An unchanged count means nothing matched, so the file is not rewritten.
    if (items.size() == before) return KeychainStatus::ItemNotFound;
    return save(items) ? KeychainStatus::Success : KeychainStatus::IO;
}

} // namespace foundation
