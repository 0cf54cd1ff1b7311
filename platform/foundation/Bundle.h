#pragma once
// The application bundle: the resources folder (env LANYU_RESOURCES, or setResourcesRoot),
// its information list (Info.json), resources by name, and strings tables per language
// ("<lang>.lproj/<table>.strings").
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace foundation {

class Bundle {
public:
    static std::shared_ptr<Bundle> main();
    // "" returns to the default ($LANYU_RESOURCES, else the source tree's resources folder).
    // Drops the cached main bundle and its tables.
    static void setResourcesRoot(const std::filesystem::path& root);
    // A bundle over any folder (a "<lang>.lproj" folder); nullptr when it does not exist.
    static std::shared_ptr<Bundle> atPath(const std::filesystem::path& path);

    explicit Bundle(std::filesystem::path path);
    const std::filesystem::path& bundlePath() const { return path_; }

    nlohmann::json infoValue(const std::string& key) const; // null when absent
    std::string bundleName() const;                          // "CFBundleName"
    std::string version() const;                             // "CFBundleVersion"
    std::string shortVersion() const;                        // "CFBundleShortVersionString"

    // "" when the resource is missing. Looks in the bundle folder, then in the preferred
    // language's .lproj folder. `ext` may be empty when `name` carries it.
    std::string pathForResource(const std::string& name, const std::string& ext) const;
    // `lang`.lproj inside this bundle, or "" when missing.
    std::string pathForLocalization(const std::string& lang) const;

    // The value for `key` in this bundle's table; for the main bundle, the table of the first
    // preferred language that has one. `defaultText` when the key is missing.
    std::string localizedString(const std::string& key, const std::string& defaultText,
                                const std::string& table = "International") const;

    // Parses the platform's strings format: "key" = "value"; with /* */ and // comments and
    // \" \\ \n \t \r \UXXXX escapes; a later key replaces an earlier one. Malformed input
    // gives the entries read before the fault.
    static std::map<std::string, std::string> parseStrings(const std::string& text);

private:
    const std::map<std::string, std::string>& table(const std::filesystem::path& file) const;

    std::filesystem::path path_;
    mutable std::mutex mutex_;
    mutable bool infoLoaded_ = false;
    mutable nlohmann::json info_;
    mutable std::map<std::string, std::map<std::string, std::string>> tables_;
};

} // namespace foundation
