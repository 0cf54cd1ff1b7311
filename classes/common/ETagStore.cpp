#include "classes/common/ETagStore.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "classes/common/CacheUtil.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Sandbox.h"

namespace fs = std::filesystem;
using foundation::Value;

// Named, not anonymous: the library is compiled in unity batches, where common names meet.
namespace etag_memory {

// One key's tag and body. Never changed once made: a write takes the entries it finds and
// encodes them off the lock.
struct Entry {
    std::string key;
    std::string tag; // "" for none
    std::shared_ptr<const std::string> body;
    std::uint64_t seq; // the order of storing: past the bound the lowest goes first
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

// The key in both files, the tag, the body as hex, and the quotes, braces and indentation.
std::size_t entryCost(const std::string& key, const std::string& tag, std::size_t bodySize) {
    constexpr std::size_t kFraming = 64;
    return 2 * jsonBytes(key) + jsonBytes(tag) + 2 * bodySize + kFraming;
}

// What the entries may take: the bound less the two files' envelopes.
constexpr std::size_t kBudget = ETagStore::kMaxBytes - 256;

// One pair of files and what memory holds of it.
struct Pair {
    bool perLanguage = false;
    fs::path tagPath, bodyPath;
    std::map<std::string, EntryPtr, std::less<>> entries;
    std::map<std::uint64_t, std::string> order; // seq -> key
    std::size_t total = 0;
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
void put(Pair& p, const std::string& key, const std::string& tag, std::shared_ptr<const std::string> body) {
    drop(p, key);
    const std::size_t cost = entryCost(key, tag, body->size());
    if (cost > kBudget) return;
    while (p.total + cost > kBudget && !p.order.empty()) {
        const std::string oldest = p.order.begin()->second;
        drop(p, oldest);
    }
    keep(p, std::make_shared<const Entry>(Entry{key, tag, std::move(body), p.nextSeq++, cost}));
}

std::optional<std::string> bodyOf(const Value& v) {
    if (const auto* b = v.bytes()) return std::string(b->begin(), b->end());
    if (const auto* t = v.text()) return *t;
    return std::nullopt;
}

// Reads both files (each through the bounded whole-file read). A tag is kept only beside its
// body; a pair grown past its bound by an older run keeps what fits.
PairPtr load(bool perLanguage, const fs::path& tagPath, const fs::path& bodyPath) {
    foundation::Sandbox::documents();
    auto p = std::make_shared<Pair>();
    p->perLanguage = perLanguage;
    p->tagPath = tagPath;
    p->bodyPath = bodyPath;
    const auto bodies = foundation::KeyedArchiver::unarchiveObjectWithFile(bodyPath);
    if (!bodies || !bodies->dictionary()) return p;
    const auto tags = foundation::KeyedArchiver::unarchiveObjectWithFile(tagPath);
    const Value::Dictionary* tagDict = tags ? tags->dictionary() : nullptr;
    for (const auto& [key, value] : *bodies->dictionary()) {
        auto body = bodyOf(value);
        if (!body) continue;
        std::string tag;
        if (tagDict)
            if (auto it = tagDict->find(key); it != tagDict->end() && it->second.text()) tag = *it->second.text();
        put(*p, key, tag, std::make_shared<const std::string>(std::move(*body)));
    }
    p->onDiskBelow = p->nextSeq;
    return p;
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

// Writes the pair as memory holds it now, bodies first. Tags go only beside bodies the body
// file holds: a refused body write leaves the new bodies' keys untagged, in memory too, so
// that this run sends what the next start would.
void write(const PairPtr& p) {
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
    Value::Dictionary bodies;
    for (const auto& e : copy) bodies.emplace(e->key, Value(Value::Bytes(e->body->begin(), e->body->end())));
    const bool bodiesKept = foundation::KeyedArchiver::archiveRootObject(Value(std::move(bodies)), p->bodyPath);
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
    Value::Dictionary tags;
    for (const auto& e : copy)
        if (!e->tag.empty() && e->seq < onDiskBelow) tags.emplace(e->key, Value(e->tag));
    foundation::KeyedArchiver::archiveRootObject(Value(std::move(tags)), p->tagPath);
    std::lock_guard guard(lock());
    --p->writes;
}
} // namespace etag_memory

std::optional<std::string> ETagStore::tag(const std::string& key) const {
    etag_memory::joinRestart();
    const etag_memory::Paths paths = etag_memory::pathsFor(perLanguage_);
    std::lock_guard guard(etag_memory::lock());
    const etag_memory::Pair& p = *etag_memory::pairAt(paths);
    const auto it = p.entries.find(key);
    if (it == p.entries.end() || it->second->tag.empty()) return std::nullopt;
    return it->second->tag;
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

void ETagStore::store(const std::string& key, const std::string& tag, const std::string& body) const {
    etag_memory::joinRestart();
    const etag_memory::Paths paths = etag_memory::pathsFor(perLanguage_);
    auto kept = std::make_shared<const std::string>(body);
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
        etag_memory::put(*p, key, tag, std::move(kept));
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
