#include "platform/foundation/PropertyList.h"

#include "platform/foundation/ArchiveFormat.h"
#include "platform/foundation/AtomicFile.h"

#include <algorithm>
#include <iostream>

namespace foundation {

bool PropertyList::write(const std::filesystem::path& path, const Value& value) {
    return AtomicFile::write(path, archive_format::encodeDocument(value));
}

std::optional<Value> PropertyList::read(const std::filesystem::path& path) {
    auto text = AtomicFile::read(path);
    if (!text) return std::nullopt;
    auto value = archive_format::decodeDocument(*text);
    // An empty file is how some callers mark a deleted entry, not damage.
    if (!value && !text->empty()) keepAside(path);
    return value;
}

namespace {
// Finds, in a document read so far, where the stored array's items begin and where its first
// items end, scanning brackets and texts. The array is the root of a bare document, or the
// value of "root" in the envelope.
struct LeadingItems {
    std::size_t begin = std::string::npos; // after the array's "["
    std::size_t end = std::string::npos;   // before the "," or "]" that ends the last item taken
    std::size_t items = 0;
    bool closed = false; // the array ended
};

void scanLeadingItems(const std::string& text, std::size_t maxItems, LeadingItems& found) {
    int depth = 0;
    bool inString = false, escaped = false;
    std::size_t stringStart = 0;
    std::string lastKey;
    int arrayDepth = -1; // the depth inside the array
    bool itemOpen = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') {
                inString = false;
                if (depth == 1) lastKey = text.substr(stringStart, i - stringStart);
            }
            continue;
        }
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == ':') continue;
        if (arrayDepth >= 0 && depth == arrayDepth && (c == ',' || c == ']')) {
            if (itemOpen) {
                found.end = i;
                itemOpen = false;
                if (++found.items == maxItems) return;
            }
            if (c == ']') {
                found.closed = true;
                return;
            }
            continue;
        }
        if (arrayDepth >= 0 && depth == arrayDepth) itemOpen = true;
        if (c == '"') {
            inString = true;
            stringStart = i + 1;
        } else if (c == '[' || c == '{') {
            ++depth;
            if (arrayDepth < 0 && c == '[' && (depth == 1 || (depth == 2 && lastKey == "root"))) {
                arrayDepth = depth;
                found.begin = i + 1;
                found.end = i + 1;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}
} // namespace

std::optional<Value::Array> PropertyList::readLeadingItems(const std::filesystem::path& path, std::size_t maxItems,
                                                           std::size_t maxBytes) {
    // Read in growing steps: a short list costs one small read, a huge one no more than its
    // first items.
    std::size_t reach = 64 * 1024;
    for (;;) {
        reach = std::min(reach, maxBytes);
        auto text = AtomicFile::readPrefix(path, reach);
        if (!text) return std::nullopt;
        const bool whole = text->size() < reach;
        LeadingItems found;
        if (maxItems > 0) scanLeadingItems(*text, maxItems, found);
        if (found.begin == std::string::npos && (whole || reach == maxBytes)) return std::nullopt;
        if (found.begin != std::string::npos && (found.items == maxItems || found.closed || whole || reach == maxBytes)) {
            auto value = archive_format::decodeDocument(
                "[" + text->substr(found.begin, found.end - found.begin) + "]");
            if (!value || !value->array()) return std::nullopt;
            return std::move(*value->array());
        }
        reach *= 4;
    }
}

bool PropertyList::keepAside(const std::filesystem::path& path) {
    std::filesystem::path aside = path;
    aside += ".damaged";
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec)
        std::cerr << "files: " << path.string() << " cannot be read nor moved aside (" << ec.message() << ")\n";
    else
        std::cerr << "files: " << path.string() << " cannot be read; kept as " << aside.filename().string() << "\n";
    return !ec;
}

} // namespace foundation
