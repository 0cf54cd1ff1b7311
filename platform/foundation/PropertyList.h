#pragma once
// Property lists on disk. One file format for property lists and keyed archives (see
// ArchiveFormat in the .cpp): a JSON document that tags bytes and dates, so every Value type
// round-trips. Writes go to a temporary file that is renamed over the target, so a crash
// never leaves half a file.
#include <filesystem>
#include <optional>

#include "platform/foundation/KeyedArchiver.h" // the same format, for callers of either
#include "platform/foundation/Value.h"

namespace foundation {

class PropertyList {
public:
    static bool write(const std::filesystem::path& path, const Value& value);
    static std::optional<Value> read(const std::filesystem::path& path);
};

} // namespace foundation
