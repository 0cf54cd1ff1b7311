#pragma once
// The values of one reply dictionary by key, wherever they are held: a parsed dictionary, or
// the flat record a streaming reader keeps of one item. The flight and fare assembly read
// through it, so both readers give the same records.
#include <nlohmann/json.hpp>

class ReplyFields {
public:
    virtual ~ReplyFields() = default;
    // The value under `key`; nullptr when the dictionary has no such key.
    virtual const nlohmann::json* find(const char* key) const = 0;
};
