#pragma once
// Replies made larger on purpose, to measure what the client's cost does with the size of what
// it receives: one endpoint's replies, or every endpoint's together, in one of seven ways, by a
// whole factor. Off unless the host program is told to (its --inflate options). Enciphered
// messages are inflated before they are enciphered (HostCipher asks sealing()), and enciphered
// texts are left as they are (but for the distinct way, which enciphers each copy's own).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace hostsim {

enum class InflateMode {
    Copies,  // every list repeated, the copies exact
    Numbers, // every list repeated, each copy's numbers changed (a record per copy, not one)
    Texts,   // every text shown to a person (spaces or non-ASCII in it) repeated
    Keys,    // every object given extra keys
    // Every map keyed by data (codes, ids, names: see isDataKeyed in ReplyInflater.cpp) given
    // copies of its members under new keys. Inside the copies, a text naming a key of such a map
    // (whole, or as one of its space-separated words) names the same copy's key instead, so
    // that parts of a reply that refer to each other (a route's mentions, a city's record, the
    // city map's keys) still meet. A map inside a grown map grows with it, not on its own.
    Maps,
    // Every list repeated, each copy's numbers set to extremes, a distinct value per copy: the
    // k-th number of an item is set, by k, below -2^53, above 2^53, near -2^63, above 2^63, near
    // 2^64-1 or to a long fraction. Numbers named like a count, an index, a type or a status stay,
    // as does every text: the copies are alike but for their extremes. A copied object with no
    // number to change gets one ("inflatedNumber").
    Extremes,
    // Every list repeated, each copy given its own values, so that records kept by a text or a
    // number, and maps keyed by one, hold a record per copy: every text, number and key of an
    // object keyed by data, at every depth of the copy. Copy 0 stays as the route made it; copy
    // c changes each value alike wherever it appears, keeping its form: a run of digits gets
    // "1" and c in five digits before it ("LY1301" -> "LY1000011301"), a number alike
    // (1280 -> 1000011280), a date moves c days on (a time of day stays), a text without
    // digits gets c after it (five digits, or four letters in an ASCII code's case: "PEK" ->
    // "PEKAAAB"). Left as they are: one-character flags, addresses ("://"), kinds and statuses
    // (by their field's name, as extremes keeps counts and indices), keys of the reply's own
    // tables outside any list (and texts naming them, so copies still meet them), and texts
    // enciphered whole. A field enciphered alone is deciphered, changed and enciphered again.
    Distinct,
};
std::optional<InflateMode> inflateModeNamed(std::string_view name);

struct Inflation {
    // Route keys as registered, with their leading "/", whose replies are inflated together;
    // kEveryEndpoint among them: every endpoint's replies.
    std::vector<std::string> endpoints;
    static constexpr const char* kEveryEndpoint = "*";
    bool covers(std::string_view route) const;
    InflateMode mode = InflateMode::Copies;
    std::size_t factor = 1;    // lists, texts, maps: this many times; objects: this many extra keys
    std::size_t listDepth = 0; // lists repeated: those inside this many lists (0: outermost)
    // When not 0, the factor of each reply is chosen for it to come near this size (at least 1,
    // at most kMostFactor), so that every endpoint is measured at the same sizes.
    std::size_t targetBytes = 0;
    static constexpr std::size_t kMostFactor = 65536;
};

// A field enciphered alone, as the distinct way finds it: its plain text, and the cipher that
// enciphered it, under the same key, for a copy's own text.
struct SealedField {
    std::string plain;
    std::function<std::string(const std::string&)> seal;
};
using SealedFields = std::unordered_map<std::string, SealedField>; // by the enciphered text

// A JSON body inflated; nothing when it is no JSON object or array. Texts in `keep` (the
// enciphered ones) stay as they are, as does their number of digits; in the distinct way those
// among `fields` are enciphered again changed.
std::optional<std::string> inflateJson(std::string_view body, const Inflation& how,
                                       const std::unordered_set<std::string>& keep = {},
                                       const SealedFields* fields = nullptr);
// The deepest nesting of lists in a JSON text (0 when it holds none, or is no JSON): lists are
// repeated at the depths below it (Inflation::listDepth).
std::size_t listNesting(std::string_view json);
// How many texts listNesting() has scanned in this process: the host scans only what it logs.
std::uint64_t listNestingScans();

// An HTML page inflated: its body's content repeated (copies, numbers and extremes, which
// change the digits of each copy as numbers does), its texts repeated, or each tag given extra
// attributes. Maps leave a page as it is.
std::string inflateHtml(std::string_view page, const Inflation& how);

// While a reply is made on this thread: for the inflated endpoint, the host's cipher inflates
// the messages it seals and remembers the texts it enciphers, which inflate() then leaves; with
// `measuresNesting` (a request log open), the lists nested in the messages it seals are counted.
class InflatingScope {
public:
    explicit InflatingScope(const Inflation* how, bool measuresNesting = false); // how nullptr: nothing inflated
    ~InflatingScope();
    InflatingScope(const InflatingScope&) = delete;
    InflatingScope& operator=(const InflatingScope&) = delete;

    // What the cipher seals instead of `plain` (itself outside a scope or when no JSON).
    static std::string sealing(std::string plain);
    static void sealed(const std::string& cipherText);
    // Whether a field enciphered now should say sealedField() rather than sealed().
    static bool inflatesDistinct();
    static void sealedField(const std::string& cipherText, SealedField field);
    // The reply body inflated by its type; `contentType` as the reply says it.
    std::string inflate(std::string body, std::string_view contentType) const;
    // The bytes the messages sealed so far grew by, as sealed texts.
    std::size_t sealedGrowth() const { return sealedGrowth_; }
    // The deepest list nesting in the messages sealed so far, inflated or not.
    std::size_t sealedNesting() const { return sealedNesting_; }

private:
    const Inflation* how_;
    bool measuresNesting_;
    std::unordered_set<std::string> sealed_;
    SealedFields fields_;
    std::size_t sealedGrowth_ = 0;
    std::size_t sealedNesting_ = 0;
    InflatingScope* outer_;
};

} // namespace hostsim
