#pragma once
// The on-device half of the host's ETag protocol: "eTagData.txt" maps a request key to the body
// of the last tagged reply and "eTag.txt" the key to that reply's tag. The asynchronous
// operation keeps one pair of files per interface language; the synchronous request keeps one
// language-independent pair. Missing or unreadable files read as empty.
//
// Every stored reply has a number, higher for each store, written beside its body and beside
// its tag: a tag is read back only beside the body of the same number, so a write of the two
// files cut between them (a kill, a refused write) leaves the key untagged, never tagged for
// another body. Tags stored without numbers (by older versions) cannot be matched so and are
// dropped. The numbers also keep the order of storing across a restart.
//
// A pair is read once, on its first use in a run, and then kept in memory: reads answer from
// memory and a store changes memory at once, so a tagged reply costs its caller (the main loop,
// for the operation) no parse and no write of the whole store. The files are rewritten on one
// background queue, the bodies first and then the tags, straight from the bodies memory holds;
// stores made while a write waits go out with it.
//
// Each pair is bounded (kMaxBytes): a store that would pass it drops the least recently stored
// keys first, tag and body together; a reply too large for the bound alone keeps no tag. A 304
// is not a store and does not change the order.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class ETagStore {
public:
    static constexpr const char* kTagFile = "eTag.txt";
    static constexpr const char* kBodyFile = "eTagData.txt";
    // The most one pair's two files hold together (a body is kept as hex, twice its size).
    static constexpr std::size_t kMaxBytes = 8u * 1024 * 1024;

    // A stored tag with the body it came with. The body stays with its holder when the store
    // drops it (past its bound, or for a newer reply): a request that sent the tag serves a
    // "304" from it whatever the store did meanwhile.
    struct Tagged {
        std::string tag;
        std::shared_ptr<const std::string> body;
    };

    explicit ETagStore(bool perLanguage) : perLanguage_(perLanguage) {}

    // The stored tag, nothing when there is none, it is empty or its body is not kept.
    std::optional<std::string> tag(const std::string& key) const;
    // The tag with its body, for a request that sends the tag.
    std::optional<Tagged> tagged(const std::string& key) const;
    // The body stored with the last tag, nothing when none is stored.
    std::optional<std::string> body(const std::string& key) const;
    // Replaces the key's tag and body; both files are registered as clearable.
    void store(const std::string& key, const std::string& tag, std::string body) const;

    // Returns once every store made so far is written (or refused by the disk). For tests that
    // read the files, and before a simulated restart reads them again.
    static void waitForWrites();
    // Empties every pair in memory, for a clear that removes their files: a write still waiting
    // then writes nothing, and one under way ends before this returns.
    static void forgetAll();

private:
    bool perLanguage_;
};
