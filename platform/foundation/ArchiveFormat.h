#pragma once
// The on-disk form of property lists and keyed archives: a JSON document
//   {"lanyuArchive": 1, "root": <value>}
// where dictionaries, arrays, texts, integers, booleans and finite reals are plain JSON, and
// the rest are one-key objects: {"$bytes": "<hex>"}, {"$date": <ns since 1970>},
// {"$real": "nan"|"inf"|"-inf"}. A dictionary with a key starting with "$" is wrapped in
// {"$dict": {...}} so that it can never be mistaken for one of those. A JSON document without
// the envelope (a hand-written resource) reads as its root value. A document nested deeper than
// any value we store reads as damaged (nothing).
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace foundation::archive_format {
std::string encodeDocument(const Value& root);
std::optional<Value> decodeDocument(std::string_view text);
} // namespace foundation::archive_format
