#include "classes/common/ETagStore.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/CacheUtil.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Sandbox.h"

namespace fs = std::filesystem;
using foundation::Value;

// Named, not anonymous: the library is compiled in unity batches, where common names meet.
namespace etag_memory {

// One key's tag and body. Never changed once made: a write takes the entries it finds and
// encodes them off the lock, from the same bodies.
struct Entry {
    std::string key;
    std::string tag; // "" for none
    std::shared_ptr<const std::string> body;
    std::uint64_t seq; // the order of storing, written beside body and tag: past the bound the lowest goes first
    std::size_t cost;  // its most bytes in the two files
};
using EntryPtr = std::shared_ptr<const Entry>;

// The most bytes `text` takes as a JSON string in the files, escapes and the replacement of
// bytes that are not UTF-8 counted at their longest.
std::size_t jsonBytes(const std::string& text) {
    std::size_t n = 0;
    for (const unsigned char c : text) n += c < 0x20 ? 6 : (c == '"' || c == '\\') ? 2 : c >= 0x80 ? 3 : 1;
    return n;
}

// The key in both files, the tag, the body as hex, and the numbers, quotes, braces and names.
std::size_t entryCost(const std::string& key, const std::string& tag, std::size_t bodySize) {
    constexpr std::size_t kFraming = 128;
    return 2 * jsonBytes(key) + jsonBytes(tag) + 2 * bodySize + kFraming;
}

// What the entries may take: the bound less the two files' envelopes.
constexpr std::size_t kBudget = ETagStore::kMaxBytes - 256;
// Numbers beyond this are damage: the next one must still be exact as a JSON number.
constexpr std::int64_t kMostSeq = std::int64_t{1} << 52;

// One pair of files and what memory holds of it.
struct Pair {
    bool perLanguage = false;
    fs::path tagPath, bodyPath;
    std::map<std::string, EntryPtr, std::less<>> entries;
    std::map<std::uint64_t, std::string> order; // seq -> key
    std::size_t total = 0;
    // Above every number either file held when read, so that no new reply takes the number
    // of a tag still on disk.
    std::uint64_t nextSeq = 1;
    // Entries stored before this were there when the body file was last written whole: the
    // body file holds them.
    std::uint64_t onDiskBelow = 1;
    bool listed = false; // both files are on the clearable list
    bool dirty = false;  // changed since the last write took its copy
    bool posted = false; // a write is queued and has not taken its copy yet
    int writes = 0;      // writes queued or under way
};
using PairPtr = std::shared_ptr<Pair>;

// Never destroyed: a write still queued at exit runs after the statics are gone.
std::mutex& lock() {
    static auto* m = new std::mutex;
    return *m;
}
std::map<fs::path, PairPtr>& pairs() {
    static auto* p = new std::map<fs::path, PairPtr>;
    return *p;
}

// One queue writes every pair, in the order of the stores. Writes still queued when the process
// exits are finished first.
foundation::SerialQueue& writer() {
    static foundation::SerialQueue& q = foundation::SerialQueue::lasting();
    return q;
}

void joinRestart() {
    static std::once_flag joined;
    std::call_once(joined, [] {
        foundation::Sandbox::onRestart([] {
            // What was stored reaches the disk before memory goes, as at the end of a run.
            ETagStore::waitForWrites();
            std::lock_guard guard(lock());
            pairs().clear();
        });
    });
}

void drop(Pair& p, const std::string& key) {
    const auto it = p.entries.find(key);
    if (it == p.entries.end()) return;
    p.order.erase(it->second->seq);
    p.total -= it->second->cost;
    p.entries.erase(it);
}

void keep(Pair& p, EntryPtr e) {
    p.order.emplace(e->seq, e->key);
    p.total += e->cost;
    p.entries[e->key] = std::move(e);
}

// Replaces the key's entry; the least recently stored keys go while the pair would pass its
// bound. An entry past the bound alone is not kept at all.
void put(Pair& p, const std::string& key, const std::string& tag, std::shared_ptr<const std::string> body,
         std::uint64_t seq) {
    drop(p, key);
    const std::size_t cost = entryCost(key, tag, body->size());
    if (cost > kBudget) return;
    while (p.total + cost > kBudget && !p.order.empty()) {
        const std::string oldest = p.order.begin()->second;
        drop(p, oldest);
    }
    keep(p, std::make_shared<const Entry>(Entry{key, tag, std::move(body), seq, cost}));
}

std::optional<std::string> bodyOf(const Value* v) {
    if (!v) return std::nullopt;
    if (const auto* b = v->bytes()) return std::string(b->begin(), b->end());
    if (const auto* t = v->text()) return *t;
    return std::nullopt;
}

const Value* field(const Value& item, const char* name) {
    const auto* d = item.dictionary();
    if (!d) return nullptr;
    const auto it = d->find(name);
    return it == d->end() ? nullptr : &it->second;
}

// A stored number, nothing when it is missing or damaged.
std::optional<std::uint64_t> seqOf(const Value& item) {
    const Value* v = field(item, "seq");
    const std::int64_t* n = v ? v->integer() : nullptr;
    if (!n || *n < 1 || *n > kMostSeq) return std::nullopt;
    return static_cast<std::uint64_t>(*n);
}

const Value::Dictionary* rootOf(const std::optional<Value>& file) { return file ? file->dictionary() : nullptr; }

// Reads both files (each through the bounded whole-file read). A tag is kept only beside the
// body of its number; bodies without numbers (an older version's) are dropped, as no tag can be
// matched to them. The entries come back in their order of storing, and a pair grown past its
// bound by an older run keeps the most recent that fit.
PairPtr load(bool perLanguage, const fs::path& tagPath, const fs::path& bodyPath) {
    foundation::Sandbox::documents();
    auto p = std::make_shared<Pair>();
    p->perLanguage = perLanguage;
    p->tagPath = tagPath;
    p->bodyPath = bodyPath;
    std::uint64_t highest = 0;
    std::map<std::string, std::pair<std::string, std::uint64_t>, std::less<>> tags; // key -> tag, seq
    const auto tagFile = foundation::KeyedArchiver::unarchiveObjectWithFile(tagPath);
    if (const auto* root = rootOf(tagFile))
        for (const auto& [key, item] : *root) {
            const auto seq = seqOf(item);
            const Value* tag = field(item, "tag");
            if (!seq) continue;
            highest = std::max(highest, *seq);
            if (tag && tag->text()) tags.emplace(key, std::pair{*tag->text(), *seq});
        }
    std::map<std::uint64_t, std::pair<std::string, std::shared_ptr<const std::string>>> stored; // seq -> key, body
    const auto bodyFile = foundation::KeyedArchiver::unarchiveObjectWithFile(bodyPath);
    if (const auto* root = rootOf(bodyFile))
        for (const auto& [key, item] : *root) {
            const auto seq = seqOf(item);
            auto body = bodyOf(field(item, "body"));
            if (!seq || !body) continue;
            highest = std::max(highest, *seq);
            stored.emplace(*seq, std::pair{key, std::make_shared<const std::string>(std::move(*body))});
        }
    for (auto& [seq, item] : stored) {
        const auto tag = tags.find(item.first);
        const bool matches = tag != tags.end() && tag->second.second == seq;
        put(*p, item.first, matches ? tag->second.first : std::string(), std::move(item.second), seq);
    }
    p->nextSeq = highest + 1;
    p->onDiskBelow = p->nextSeq;
    return p;
}

// Both files' text, encoded here rather than through a tree of values so that a write holds no
// copy of the bodies beside the file's own text. The form is the archive's (an envelope, a
// dictionary of keys, bodies as {"$bytes": hex}); a key that starts with "$" wraps the root as
// the archive would.
void appendJsonText(std::string& out, const std::string& text) {
    // Bytes that are not UTF-8 are replaced, as the archive does.
    out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void appendHex(std::string& out, const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::size_t at = out.size();
    out.resize(at + 2 * bytes.size());
    for (const unsigned char c : bytes) {
        out[at++] = kDigits[c >> 4];
        out[at++] = kDigits[c & 15];
    }
}

// The entries that `include` takes, each as {<what `append` writes>, "seq": n} under its key.
template <typename Include, typename Append>
std::string document(const std::vector<EntryPtr>& entries, std::size_t room, const Include& include,
                     const Append& append) {
    const bool wrap = std::any_of(entries.begin(), entries.end(), [](const EntryPtr& e) { return e->key.starts_with('$'); });
    std::string out;
    out.reserve(room + 64);
    out += wrap ? "{\"lanyuArchive\": 1, \"root\": {\"$dict\": {" : "{\"lanyuArchive\": 1, \"root\": {";
    bool first = true;
    for (const auto& e : entries) {
        if (!include(*e)) continue;
        out += first ? "\n" : ",\n";
        first = false;
        appendJsonText(out, e->key);
        out += ": {";
        append(out, *e);
        out += ", \"seq\": ";
        out += std::to_string(e->seq);
        out += '}';
    }
    out += wrap ? "\n}}}\n" : "\n}}\n";
    return out;
}

std::string bodyDocument(const std::vector<EntryPtr>& entries) {
    std::size_t room = 0;
    for (const auto& e : entries) room += e->cost;
    return document(entries, room, [](const Entry&) { return true; }, [](std::string& out, const Entry& e) {
        out += "\"body\": {\"$bytes\": \"";
        appendHex(out, *e.body);
        out += "\"}";
    });
}

std::string tagDocument(const std::vector<EntryPtr>& entries, std::uint64_t onDiskBelow) {
    return document(entries, 0, [onDiskBelow](const Entry& e) { return !e.tag.empty() && e.seq < onDiskBelow; },
                    [](std::string& out, const Entry& e) {
                        out += "\"tag\": ";
                        appendJsonText(out, e.tag);
                    });
}

struct Paths {
    bool perLanguage;
    fs::path tag, body;
};

Paths pathsFor(bool perLanguage) {
    const auto name = [&](const char* file) { return perLanguage ? CacheUtil::addSysLanguage(file) : std::string(file); };
    // Sandbox::documents() is made sure of when a pair is read, not at every use.
    const fs::path docs = foundation::Sandbox::root() / "Documents";
    return {perLanguage, docs / name(ETagStore::kTagFile), docs / name(ETagStore::kBodyFile)};
}

// The pair of those files, read on first use. Under lock(). A pair of the same kind that waits
// for no write (another language's, another sandbox's) is dropped then: its files hold it.
const PairPtr& pairAt(const Paths& paths) {
    auto& all = pairs();
    if (auto it = all.find(paths.body); it != all.end()) return it->second;
    std::erase_if(all, [&](const auto& item) {
        return item.second->perLanguage == paths.perLanguage && item.second->writes == 0;
    });
    return all.emplace(paths.body, load(paths.perLanguage, paths.tag, paths.body)).first->second;
}

// The writer never takes the processor from the thread that woke it (a thread of batch policy
// does not preempt others when it wakes), so a store made on the main loop is not held by its
// write, however large; on another processor the write may well begin before the store returns.
// Once per worker thread.
void yieldToStores() {
    thread_local const bool done = [] {
        const sched_param none{};
        return pthread_setschedparam(pthread_self(), SCHED_BATCH, &none) == 0;
    }();
    (void)done;
}

// Writes the pair as memory holds it now, bodies first. Tags go only beside bodies the body
// file holds: a refused body write leaves the new bodies' keys untagged, in memory too, so
// that this run sends what the next start would. A refused or cut tag write leaves the tags
// of the write before, whose numbers no new body has.
void write(const PairPtr& p) {
    yieldToStores();
    std::vector<EntryPtr> copy;
    std::uint64_t takenBelow = 0;
    {
        std::lock_guard guard(lock());
        p->posted = false;
        if (!p->dirty) {
            --p->writes;
            return;
        }
        p->dirty = false;
        copy.reserve(p->entries.size());
        for (const auto& item : p->entries) copy.push_back(item.second);
        takenBelow = p->nextSeq;
    }
    const bool bodiesKept = foundation::AtomicFile::write(p->bodyPath, bodyDocument(copy));
    std::uint64_t onDiskBelow = 0;
    {
        std::lock_guard guard(lock());
        if (bodiesKept) p->onDiskBelow = takenBelow;
        onDiskBelow = p->onDiskBelow;
        for (const auto& e : copy) {
            if (e->tag.empty() || e->seq < onDiskBelow) continue;
            const auto it = p->entries.find(e->key);
            if (it == p->entries.end() || it->second != e) continue;
            drop(*p, e->key);
            keep(*p, std::make_shared<const Entry>(Entry{e->key, "", e->body, e->seq, entryCost(e->key, "", e->body->size())}));
        }
    }
    foundation::AtomicFile::write(p->tagPath, tagDocument(copy, onDiskBelow));
    std::lock_guard guard(lock());
    --p->writes;
}
} // namespace etag_memory

std::optional<ETagStore::Tagged> ETagStore::tagged(const std::string& key) const {
    etag_memory::joinRestart();
    const etag_memory::Paths paths = etag_memory::pathsFor(perLanguage_);
    std::lock_guard guard(etag_memory::lock());
    const etag_memory::Pair& p = *etag_memory::pairAt(paths);
    const auto it = p.entries.find(key);
    if (it == p.entries.end() || it->second->tag.empty()) return std::nullopt;
    return Tagged{it->second->tag, it->second->body};
}

std::optional<std::string> ETagStore::tag(const std::string& key) const {
    auto t = tagged(key);
    if (!t) return std::nullopt;
    return std::move(t->tag);
}

std::optional<std::string> ETagStore::body(const std::string& key) const {
    etag_memory::joinRestart();
    const etag_memory::Paths paths = etag_memory::pathsFor(perLanguage_);
    std::shared_ptr<const std::string> body;
    {
        std::lock_guard guard(etag_memory::lock());
        const etag_memory::Pair& p = *etag_memory::pairAt(paths);
        const auto it = p.entries.find(key);
        if (it == p.entries.end()) return std::nullopt;
        body = it->second->body;
    }
    return *body;
}

void ETagStore::store(const std::string& key, const std::string& tag, std::string body) const {
    etag_memory::joinRestart();
    const etag_memory::Paths paths = etag_memory::pathsFor(perLanguage_);
    auto kept = std::make_shared<const std::string>(std::move(body));
    etag_memory::PairPtr post;
    bool listed = false;
    {
        std::lock_guard guard(etag_memory::lock());
        listed = etag_memory::pairAt(paths)->listed;
    }
    // Once a run (and after a clear), outside the store's lock: the list has a lock of its own.
    const bool registered = !listed && CacheUtil::registerClearable(kTagFile, perLanguage_) &&
                            CacheUtil::registerClearable(kBodyFile, perLanguage_);
    {
        std::lock_guard guard(etag_memory::lock());
        const etag_memory::PairPtr& p = etag_memory::pairAt(paths);
        if (registered) p->listed = true;
        etag_memory::put(*p, key, tag, std::move(kept), p->nextSeq++);
        p->dirty = true;
        if (!p->posted) {
            p->posted = true;
            ++p->writes;
            post = p;
        }
    }
    if (post) etag_memory::writer().async([post] { etag_memory::write(post); });
}

void ETagStore::waitForWrites() { etag_memory::writer().sync([] {}); }

void ETagStore::forgetAll() {
    {
        std::lock_guard guard(etag_memory::lock());
        for (auto& [path, p] : etag_memory::pairs()) {
            p->entries.clear();
            p->order.clear();
            p->total = 0;
            p->dirty = false;
            p->listed = false;
        }
    }
    waitForWrites();
}
