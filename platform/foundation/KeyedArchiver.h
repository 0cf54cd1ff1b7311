#pragma once
// Keyed archives of object graphs already turned into Values by their classes. The data forms
// give the exact bytes of the file forms, for callers that store archives themselves.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace foundation {

class KeyedArchiver {
public:
    static bool archiveRootObject(const Value& root, const std::filesystem::path& path);
    static std::optional<Value> unarchiveObjectWithFile(const std::filesystem::path& path);
    static std::string archivedData(const Value& root);
    // Nothing for bytes that are not an archive.
    static std::optional<Value> unarchiveObjectWithData(std::string_view data);
};

} // namespace foundation
