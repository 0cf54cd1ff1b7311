#include "classes/common/ArrayToJson.h"

#include <cstdio>

namespace {

// Backslash first, so the escapes added after it stay single; then the line feed and the
// double quote as the page has always read them, and the other control characters, which would
// otherwise make the text unreadable as JSON. Keys go through the same escaping.
std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (unsigned char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '"': out += "\\\""; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

} // namespace

std::optional<std::string> ArrayToJson::jsonStringWithObject(const nlohmann::json& object) {
    if (object.is_string()) return jsonStringWithString(object.get<std::string>());
    if (object.is_array()) return jsonStringWithArray(object);
    if (object.is_object()) return jsonStringWithDictionary(object);
    return std::nullopt;
}

std::string ArrayToJson::jsonStringWithString(const std::string& text) {
    return "\"" + escaped(text) + "\"";
}

std::string ArrayToJson::jsonStringWithArray(const nlohmann::json& array) {
    std::string out = "[";
    bool first = true;
    if (array.is_array())
        for (const auto& element : array)
            if (auto text = jsonStringWithObject(element)) {
                if (!first) out += ",";
                out += *text;
                first = false;
            }
    return out + "]";
}

std::string ArrayToJson::jsonStringWithDictionary(const nlohmann::json& dictionary) {
    std::string out = "{";
    bool first = true;
    if (dictionary.is_object())
        for (const auto& [key, value] : dictionary.items())
            if (auto text = jsonStringWithObject(value)) {
                if (!first) out += ",";
                out += "\"" + escaped(key) + "\":" + *text;
                first = false;
            }
    return out + "}";
}
