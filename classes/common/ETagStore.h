#pragma once
// The on-device half of the host's ETag protocol: "eTag.txt" maps a request key to the last tag
// the host sent for it and "eTagData.txt" the key to the body that came with that tag. The
// asynchronous operation keeps one pair of files per interface language; the synchronous
// request keeps one language-independent pair. Missing or unreadable files read as empty.
#include <optional>
#include <string>

class ETagStore {
public:
    static constexpr const char* kTagFile = "eTag.txt";
    static constexpr const char* kBodyFile = "eTagData.txt";

    explicit ETagStore(bool perLanguage) : perLanguage_(perLanguage) {}

    // The stored tag, nothing when there is none or it is empty.
    std::optional<std::string> tag(const std::string& key) const;
    // The body stored with the last tag, nothing when none is stored.
    std::optional<std::string> body(const std::string& key) const;
    // Replaces the key's tag and body; both files are registered as clearable.
    void store(const std::string& key, const std::string& tag, const std::string& body) const;

private:
    bool perLanguage_;
};
