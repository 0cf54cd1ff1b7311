#pragma once
// Replies made larger on purpose, to measure what the client's cost does with the size of what
// it receives: one endpoint's replies, in one of four ways, by a whole factor. Off unless the
// host program is told to (its --inflate options). Enciphered messages are inflated before they
// are enciphered (HostCipher asks sealing()), and enciphered texts are left as they are.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace hostsim {

enum class InflateMode {
    Copies,  // every list repeated, the copies exact
    Numbers, // every list repeated, each copy's numbers changed (a record per copy, not one)
    Texts,   // every text shown to a person (spaces or non-ASCII in it) repeated
    Keys,    // every object given extra keys
};
std::optional<InflateMode> inflateModeNamed(std::string_view name);

struct Inflation {
    std::string endpoint;  // a route key as registered, with its leading "/"
    InflateMode mode = InflateMode::Copies;
    std::size_t factor = 1;    // lists, texts: this many times; objects: this many extra keys
    std::size_t listDepth = 0; // lists repeated: those inside this many lists (0: outermost)
    // When not 0, the factor of each reply is chosen for it to come near this size (at least 1,
    // at most kMostFactor), so that every endpoint is measured at the same sizes.
    std::size_t targetBytes = 0;
    static constexpr std::size_t kMostFactor = 65536;
};

// A JSON body inflated; nothing when it is no JSON object or array. Texts in `keep` (the
// enciphered ones) stay as they are, as does their number of digits.
std::optional<std::string> inflateJson(std::string_view body, const Inflation& how,
                                       const std::unordered_set<std::string>& keep = {});
// An HTML page inflated: its body's content repeated (copies, numbers), its texts repeated,
// or each tag given extra attributes.
std::string inflateHtml(std::string_view page, const Inflation& how);

// While a reply of the inflated endpoint is made on this thread: the host's cipher inflates
// the messages it seals and remembers the texts it enciphers, which inflate() then leaves.
class InflatingScope {
public:
    explicit InflatingScope(const Inflation* how);  // nullptr: nothing inflated
    ~InflatingScope();
    InflatingScope(const InflatingScope&) = delete;
    InflatingScope& operator=(const InflatingScope&) = delete;

    // What the cipher seals instead of `plain` (itself outside a scope or when no JSON).
    static std::string sealing(std::string plain);
    static void sealed(const std::string& cipherText);
    // The reply body inflated by its type; `contentType` as the reply says it.
    std::string inflate(std::string body, std::string_view contentType) const;
    // The bytes the messages sealed so far grew by, as sealed texts.
    std::size_t sealedGrowth() const { return sealedGrowth_; }

private:
    const Inflation* how_;
    std::unordered_set<std::string> sealed_;
    std::size_t sealedGrowth_ = 0;
    InflatingScope* outer_;
};

} // namespace hostsim
