#include "platform/foundation/PropertyList.h"

#include "platform/foundation/ArchiveFormat.h"
#include "platform/foundation/AtomicFile.h"

namespace foundation {

bool PropertyList::write(const std::filesystem::path& path, const Value& value) {
    return AtomicFile::write(path, archive_format::encodeDocument(value));
}

std::optional<Value> PropertyList::read(const std::filesystem::path& path) {
    auto text = AtomicFile::read(path);
    if (!text) return std::nullopt;
    return archive_format::decodeDocument(*text);
}

} // namespace foundation
