#pragma once
// The files the program reads (its script, its configuration), checked so that a wrong one is
// reported in one line that says what is wrong with it: missing, a folder, unreadable, not JSON
// (and where), or JSON of the wrong kind.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class InputFile {
public:
    // The whole file; nullopt with `why` set when it cannot be had.
    static std::optional<std::string> read(const std::string& path, std::string& why);
    // A file holding one JSON object.
    static std::optional<nlohmann::json> readObject(const std::string& path, std::string& why);
    // A folder to keep state in, created when missing; false with `why` set when it cannot be
    // made or written in.
    static bool prepareFolder(const std::string& path, std::string& why);
};
