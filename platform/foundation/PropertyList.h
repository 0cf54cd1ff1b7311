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
    // Nothing when the file is missing or is no property list. A file with content that cannot
    // be read is kept aside (see keepAside) so that the next write does not destroy it unseen.
    static std::optional<Value> read(const std::filesystem::path& path);
    // The first `maxItems` items of a stored array, reading the file only as far as they reach
    // (and never beyond `maxBytes`); nothing when the file is missing or holds no array. For
    // lists kept newest first that may have grown without bound.
    static std::optional<Value::Array> readLeadingItems(const std::filesystem::path& path, std::size_t maxItems,
                                                        std::size_t maxBytes);
    // Moves a damaged file to NAME.damaged (replacing an older one) and logs it; false when it
    // could not be moved.
    static bool keepAside(const std::filesystem::path& path);
};

} // namespace foundation
