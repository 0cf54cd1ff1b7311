#include "app/InputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/foundation/Values.h"

namespace fs = std::filesystem;

namespace {
// A configuration is a dictionary of settings a few levels deep; far deeper is no configuration,
// and a value nested that deep could not be copied or printed.
constexpr int kMaxObjectDepth = 64;
// A script or sample file is a few pages; a larger one is no file meant for the program.
constexpr std::size_t kMaxFileBytes = 64u * 1024 * 1024;
} // namespace

std::optional<std::string> InputFile::read(const std::string& path, std::string& why) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) {
        why = "no such file";
        return std::nullopt;
    }
    if (status.type() == fs::file_type::directory) {
        why = "is a folder, not a file";
        return std::nullopt;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        why = std::string("cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[8192];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        text.append(buffer, n);
        if (text.size() > kMaxFileBytes) {
            why = "is larger than 64 MiB";
            return std::nullopt;
        }
        if (n < sizeof buffer) break;
    }
    if (std::ferror(file.get())) {
        why = std::string("cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    return text;
}

std::optional<nlohmann::json> InputFile::readObject(const std::string& path, std::string& why) {
    auto text = read(path, why);
    if (!text) return std::nullopt;
    if (!foundation::values::jsonWithinDepth(*text, kMaxObjectDepth)) {
        why = "nests deeper than " + std::to_string(kMaxObjectDepth) + " levels";
        return std::nullopt;
    }
    nlohmann::json value;
    try {
        value = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        // Where the parser stopped, as a person counts: lines and characters from 1.
        const std::size_t stop = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text->size());
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < stop; ++i) {
            const auto c = static_cast<unsigned char>((*text)[i]);
            if (c == '\n') {
                ++line;
                column = 1;
            } else if ((c & 0xC0) != 0x80) {
                ++column;
            }
        }
        const std::string what = e.what();
        const auto detail = what.find(": ", what.find("parse error"));
        why = "is not JSON: line " + std::to_string(line) + ", column " + std::to_string(column) +
              (detail == std::string::npos ? std::string() : ": " + what.substr(detail + 2));
        return std::nullopt;
    }
    if (!value.is_object()) {
        why = std::string("is JSON but not an object (it holds ") + value.type_name() + ")";
        return std::nullopt;
    }
    return value;
}

bool InputFile::prepareFolder(const std::string& path, std::string& why) {
    std::error_code ec;
    if (fs::exists(path, ec) && !fs::is_directory(path, ec)) {
        why = "is not a folder";
        return false;
    }
    fs::create_directories(path, ec);
    if (ec) {
        why = "cannot be created: " + ec.message();
        return false;
    }
    // Writing is what the client will do: try it once now rather than fail later, quietly.
    const fs::path probe = fs::path(path) / ".lanyu-write-check";
    std::FILE* f = std::fopen(probe.c_str(), "wb");
    if (!f) {
        why = std::string("cannot be written in: ") + std::strerror(errno);
        return false;
    }
    std::fclose(f);
    fs::remove(probe, ec);
    return true;
}
