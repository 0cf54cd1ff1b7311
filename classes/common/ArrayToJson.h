#pragma once
// The hand-written JSON text writer whose exact output the seat-selection web page reads: no
// spaces anywhere; texts, arrays and dictionaries only (other values are left out).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class ArrayToJson {
public:
    // Nothing for anything but a text, an array or a dictionary.
    static std::optional<std::string> jsonStringWithObject(const nlohmann::json& object);
    static std::string jsonStringWithString(const std::string& text);
    static std::string jsonStringWithArray(const nlohmann::json& array);
    static std::string jsonStringWithDictionary(const nlohmann::json& dictionary);
};
