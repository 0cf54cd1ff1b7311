#include "classes/common/ETagStore.h"

#include "classes/common/CacheUtil.h"

using foundation::Value;

namespace {
// The files are read from memory after their first read; the store's own writes refresh them.
const Value* entry(const char* file, bool perLanguage, const std::string& key,
                   std::shared_ptr<const CacheObject>& holder) {
    holder = CacheUtil::selectRemembered(file, CacheUtil::kDictionary, perLanguage);
    if (!holder || !holder->value()) return nullptr;
    const Value::Dictionary* dict = holder->value()->dictionary();
    if (!dict) return nullptr;
    auto it = dict->find(key);
    return it == dict->end() ? nullptr : &it->second;
}

bool isBody(const Value* v) { return v && (v->bytes() || v->text()); }
} // namespace

std::optional<std::string> ETagStore::tag(const std::string& key) const {
    std::shared_ptr<const CacheObject> holder;
    const Value* v = entry(kTagFile, perLanguage_, key, holder);
    if (!v || !v->text() || v->text()->empty()) return std::nullopt;
    // A tag whose body is gone (removed, damaged, or a store no read takes) would only bring
    // back an empty "304": without it the host answers in full.
    std::shared_ptr<const CacheObject> bodyHolder;
    if (!isBody(entry(kBodyFile, perLanguage_, key, bodyHolder))) return std::nullopt;
    return *v->text();
}

std::optional<std::string> ETagStore::body(const std::string& key) const {
    std::shared_ptr<const CacheObject> holder;
    const Value* v = entry(kBodyFile, perLanguage_, key, holder);
    if (!isBody(v)) return std::nullopt;
    if (const auto* b = v->bytes()) return std::string(b->begin(), b->end());
    return *v->text();
}

void ETagStore::store(const std::string& key, const std::string& tag,
                      const std::string& body) const {
    // Merged entry by entry: the other keys' tags and bodies stay. The body goes first and the
    // tag is kept only once the body reads back from the store, so that neither a kill between
    // the two writes, nor a full disk, nor a store that would grow past what a whole-file read
    // takes (the merge is then refused) leaves a tag without its body. Otherwise the key keeps
    // no tag, and its next request is answered in full.
    CacheUtil::addData(
        CacheObject(Value(Value::Dictionary{{key, Value(Value::Bytes(body.begin(), body.end()))}})),
        kBodyFile, CacheUtil::kDictionary, perLanguage_);
    const bool kept = this->body(key) == body;
    CacheUtil::addData(CacheObject(Value(Value::Dictionary{{key, Value(kept ? tag : std::string())}})), kTagFile,
                       CacheUtil::kDictionary, perLanguage_);
}
