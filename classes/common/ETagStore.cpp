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
} // namespace

std::optional<std::string> ETagStore::tag(const std::string& key) const {
    std::shared_ptr<const CacheObject> holder;
    const Value* v = entry(kTagFile, perLanguage_, key, holder);
    if (!v || !v->text() || v->text()->empty()) return std::nullopt;
    return *v->text();
}

std::optional<std::string> ETagStore::body(const std::string& key) const {
    std::shared_ptr<const CacheObject> holder;
    const Value* v = entry(kBodyFile, perLanguage_, key, holder);
    if (!v) return std::nullopt;
    if (const auto* b = v->bytes()) return std::string(b->begin(), b->end());
    if (const auto* t = v->text()) return *t;
    return std::nullopt;
}

void ETagStore::store(const std::string& key, const std::string& tag,
                      const std::string& body) const {
    // Merged entry by entry: the other keys' tags and bodies stay.
    CacheUtil::addData(CacheObject(Value(Value::Dictionary{{key, Value(tag)}})), kTagFile,
                       CacheUtil::kDictionary, perLanguage_);
    CacheUtil::addData(
        CacheObject(Value(Value::Dictionary{{key, Value(Value::Bytes(body.begin(), body.end()))}})),
        kBodyFile, CacheUtil::kDictionary, perLanguage_);
}
