#include "platform/foundation/Keychain.h"

#include <cstdlib>
#include <mutex>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/HexBytes.h"
#include "platform/foundation/Sandbox.h"

namespace foundation {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::recursive_mutex& mutex() {
    static std::recursive_mutex m;
    return m;
}
fs::path& configuredPath() {
    // Never destroyed: background jobs may read it while the process exits.
    static fs::path* p = new fs::path;
    return *p;
}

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

bool sameIdentity(const KeychainItem& a, const KeychainItem& b) {
    return a.service == b.service && a.account == b.account && a.accessGroup == b.accessGroup;
}

// The whole keychain; an unreadable file reads as empty (as a fresh device would).
std::vector<KeychainItem> load() {
    std::vector<KeychainItem> items;
    auto text = AtomicFile::read(Keychain::filePath());
    if (!text) return items;
    json doc = json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc["items"].is_array()) return items;
    for (const auto& j : doc["items"]) {
        if (!j.is_object()) continue;
        KeychainItem item;
        item.service = j.value("service", "");
        item.account = j.value("account", "");
        item.accessGroup = j.value("accessGroup", "");
        if (j.contains("attributes") && j["attributes"].is_object()) item.attributes = j["attributes"];
        if (auto data = bytesFromHex(j.value("data", ""))) item.data = std::move(*data);
        items.push_back(std::move(item));
    }
    return items;
}

bool save(const std::vector<KeychainItem>& items) {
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
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    json doc = {{"items", std::move(list)}};
    return AtomicFile::write(path, doc.dump(1, ' ', false, json::error_handler_t::replace), 0600);
}

} // namespace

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
    return root.parent_path() / (root.filename().string() + "-keychain.json");
}

KeychainStatus Keychain::add(const KeychainItem& item) {
    std::lock_guard lock(mutex());
    auto items = load();
    for (const auto& existing : items)
        if (sameIdentity(existing, item)) return KeychainStatus::DuplicateItem;
    items.push_back(item);
    if (!items.back().attributes.is_object()) items.back().attributes = json::object();
    return save(items) ? KeychainStatus::Success : KeychainStatus::IO;
}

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

KeychainStatus Keychain::remove(const KeychainItem& match) {
    std::lock_guard lock(mutex());
    auto items = load();
    auto before = items.size();
    std::erase_if(items, [&](const KeychainItem& item) { return matches(match, item); });
    if (items.size() == before) return KeychainStatus::ItemNotFound;
    return save(items) ? KeychainStatus::Success : KeychainStatus::IO;
}

} // namespace foundation
