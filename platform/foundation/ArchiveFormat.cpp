/*
 * Turns a Value tree into JSON text and back, keeping types that JSON lacks. encode() and decode()
 * walk the tree recursively and mirror each other: bytes, dates and non-finite reals become
 * one-key objects whose key starts with '$', so a new tag must be added to both. encodeDocument()
 * puts the tree under an envelope; decodeDocument() parses with a depth limit before decoding and
 * returns nothing for text it cannot read.
 */
#include "platform/foundation/ArchiveFormat.h"

#include <cmath>

#include "platform/foundation/HexBytes.h"
#include "platform/foundation/Values.h"

namespace foundation::archive_format {

using nlohmann::json;

namespace {

constexpr const char* kEnvelope = "lanyuArchive";
// Stored values come from replies held to a nesting of 64, plus the envelope and a few levels of
// our own; a deeper document is damaged, and reading it must not exhaust the stack.
constexpr int kMaxDocumentDepth = 128;

json encode(const Value& v) {
    switch (v.type()) {
    case Value::Type::Null: return nullptr;
    case Value::Type::Dictionary: {
        json o = json::object();
        bool needsWrap = false;
        // A key starting with '$' could be mistaken for a tag, so the whole dictionary is wrapped:
        // {"$date": 5} is stored as {"$dict": {"$date": 5}} and comes back as a plain dictionary.
        for (const auto& [k, item] : *v.dictionary()) {
            if (!k.empty() && k[0] == '$') needsWrap = true;
            o[k] = encode(item);
        }
        return needsWrap ? json{{"$dict", std::move(o)}} : o;
    }
    case Value::Type::Array: {
        json a = json::array();
        for (const auto& item : *v.array()) a.push_back(encode(item));
        return a;
    }
    case Value::Type::Text: return *v.text();
    case Value::Type::Integer: return *v.integer();
    case Value::Type::Real: {
        double d = *v.real();
        // JSON has no NaN or infinity, so these go out as tagged text.
        if (std::isnan(d)) return json{{"$real", "nan"}};
        if (std::isinf(d)) return json{{"$real", d > 0 ? "inf" : "-inf"}};
        return d;
    }
    case Value::Type::Boolean: return *v.boolean();
    case Value::Type::Bytes: return json{{"$bytes", hexFromBytes(*v.bytes())}};
    case Value::Type::Date:
        // Dates count nanoseconds from the clock's epoch, whatever the clock's own tick: one
        // second after it is stored as 1000000000.
        return json{{"$date", static_cast<long long>(
                                  std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      v.date()->time_since_epoch())
                                      .count())}};
    }
    return nullptr;
}

std::optional<Value> decode(const json& j);

std::optional<Value> decodeDictionary(const json& o) {
    Value::Dictionary d;
    for (const auto& [k, item] : o.items()) {
        auto v = decode(item);
        // One unreadable item fails the dictionary and, through the callers, the whole document.
        if (!v) return std::nullopt;
        d.emplace(k, std::move(*v));
    }
    return Value(std::move(d));
}

std::optional<Value> decode(const json& j) {
    if (j.is_object()) {
        // A tag stands alone in its object; an object with more keys, or with one unknown key, is
        // an ordinary dictionary.
        if (j.size() == 1) {
            auto first = j.begin();
            const std::string& key = first.key();
            const json& inner = first.value();
            if (key == "$dict") {
                if (!inner.is_object()) return std::nullopt;
                // Going straight to decodeDictionary keeps the inner object's own keys from being
                // read as tags; its values are still decoded as usual.
                return decodeDictionary(inner);
            }
            if (key == "$bytes") {
                // A known tag with the wrong kind of content counts as damage and is not kept as a
                // dictionary.
                if (!inner.is_string()) return std::nullopt;
                auto bytes = bytesFromHex(inner.get<std::string>());
                if (!bytes) return std::nullopt;
                return Value(std::move(*bytes));
            }
            if (key == "$date") {
                if (!inner.is_number_integer()) return std::nullopt;
                auto ns = std::chrono::nanoseconds(inner.get<long long>());
                return Value(Value::Date(
                    std::chrono::duration_cast<std::chrono::system_clock::duration>(ns)));
            }
            if (key == "$real") {
                std::string s = inner.is_string() ? inner.get<std::string>() : "";
                if (s == "nan") return Value(std::nan(""));
                if (s == "inf") return Value(HUGE_VAL);
                if (s == "-inf") return Value(-HUGE_VAL);
                return std::nullopt;
            }
        }
        return decodeDictionary(j);
    }
    if (j.is_array()) {
        Value::Array a;
        a.reserve(j.size());
        for (const auto& item : j) {
            auto v = decode(item);
            if (!v) return std::nullopt;
            a.push_back(std::move(*v));
        }
        return Value(std::move(a));
    }
    return Value::fromJson(j);
}

} // namespace

std::string encodeDocument(const Value& root) {
    json doc = {{kEnvelope, 1}, {"root", encode(root)}};
    // A text that is not UTF-8 is stored with replacement characters rather than failing.
    return doc.dump(1, ' ', false, json::error_handler_t::replace);
}

std::optional<Value> decodeDocument(std::string_view text) {
    auto parsed = values::parseBounded(text, kMaxDocumentDepth);
    if (!parsed) return std::nullopt;
    json& doc = *parsed;
    if (doc.is_object() && doc.contains(kEnvelope)) {
        if (!doc.contains("root")) return std::nullopt;
        return decode(doc["root"]);
    }
    // Text without the envelope is decoded as a bare value, with the same tags recognised.
    return decode(doc);
}

} // namespace foundation::archive_format
