#pragma once
// Generic-password keychain items kept in one file readable only by its owner (mode 0600),
// outside the application's sandbox so that a reinstall keeps them. An item is found by
// service, account and access group.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace foundation {

enum class KeychainStatus : int {
    Success = 0,          // errSecSuccess
    Param = -50,          // errSecParam
    IO = -36,             // errSecIO (the file could not be written)
    DuplicateItem = -25299,
    ItemNotFound = -25300,
};

struct KeychainItem {
    std::string service;
    std::string account;
    std::string accessGroup;
    nlohmann::json attributes = nlohmann::json::object();
    std::vector<std::uint8_t> data;
};

class Keychain {
public:
    // Default: $LANYU_KEYCHAIN, else "<root name>-keychain.json" beside the sandbox root.
    static void setFilePath(const std::filesystem::path& path);
    static std::filesystem::path filePath();

    // DuplicateItem when an item with the same service, account and access group exists.
    static KeychainStatus add(const KeychainItem& item);
    // Matching: empty service/account/accessGroup match any value; every attribute of the
    // match must be present in the item with an equal value.
    // The first matching item, or ItemNotFound.
    static KeychainStatus query(const KeychainItem& match, KeychainItem* out);
    static std::vector<KeychainItem> queryAll(const KeychainItem& match);
    // Sets attributes (merged) and data on every matching item.
    static KeychainStatus update(const KeychainItem& match, const nlohmann::json& attributes,
                                 const std::optional<std::vector<std::uint8_t>>& data);
    static KeychainStatus remove(const KeychainItem& match);
};

} // namespace foundation
