/*
 * Turns Values into archives and back by forwarding: the file forms go through PropertyList, the
 * byte forms straight to archive_format.
 */
#include "platform/foundation/KeyedArchiver.h"

#include "platform/foundation/ArchiveFormat.h"
#include "platform/foundation/PropertyList.h"

namespace foundation {

bool KeyedArchiver::archiveRootObject(const Value& root, const std::filesystem::path& path) {
    return PropertyList::write(path, root);
}

// Non-empty content that fails to decode is also moved aside by PropertyList::read.
std::optional<Value> KeyedArchiver::unarchiveObjectWithFile(const std::filesystem::path& path) {
    return PropertyList::read(path);
}

std::string KeyedArchiver::archivedData(const Value& root) {
    return archive_format::encodeDocument(root);
}

std::optional<Value> KeyedArchiver::unarchiveObjectWithData(std::string_view data) {
    return archive_format::decodeDocument(data);
}

} // namespace foundation
