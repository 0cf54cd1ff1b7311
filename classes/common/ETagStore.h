#pragma once
// The on-device half of the host's ETag protocol: "eTag.txt" maps a request key to the last tag
// the host sent for it and "eTagData.txt" the key to the body that came with that tag. The
// asynchronous operation keeps one pair of files per interface language; the synchronous
// request keeps one language-independent pair. Missing or unreadable files read as empty.
//
// A pair is read once, on its first use in a run, and then kept in memory: reads answer from
// memory and a store changes memory at once, so a tagged reply costs its caller (the main loop,
// for the operation) no parse and no write of the whole store. The files are rewritten on one
// background queue, the bodies first and then the tags, the tag file holding tags only for
// bodies the body file holds; stores made while a write waits go out with it.
//
// Each pair is bounded (kMaxBytes): a store that would pass it drops the least recently stored
// keys first, tag and body together; a reply too large for the bound alone keeps no tag.
#include <cstddef>
#include <optional>
#include <string>

class ETagStore {
public:
    static constexpr const char* kTagFile = "eTag.txt";
    static constexpr const char* kBodyFile = "eTagData.txt";
    // The most one pair's two files hold together (a body is kept as hex, twice its size).
    static constexpr std::size_t kMaxBytes = 8u * 1024 * 1024;

    explicit ETagStore(bool perLanguage) : perLanguage_(perLanguage) {}

    // The stored tag, nothing when there is none, it is empty or its body is not kept.
    std::optional<std::string> tag(const std::string& key) const;
    // The body stored with the last tag, nothing when none is stored.
    std::optional<std::string> body(const std::string& key) const;
    // Replaces the key's tag and body; both files are registered as clearable.
    void store(const std::string& key, const std::string& tag, const std::string& body) const;

    // Returns once every store made so far is written (or refused by the disk). For tests that
    // read the files, and before a simulated restart reads them again.
    static void waitForWrites();
    // Empties every pair in memory, for a clear that removes their files: a write still waiting
    // then writes nothing, and one under way ends before this returns.
    static void forgetAll();

private:
    bool perLanguage_;
};
