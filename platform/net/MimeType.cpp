/*
 * Looks up a MIME type by file name extension in a fixed table, with a generic binary type as the
 * fallback.
 */
#include "platform/net/MimeType.h"

#include <cctype>
#include <utility>

namespace net {

std::string mimeTypeForExtension(std::string_view extension) {
    // Keys must be lower case, since the extension is lowered before the compare.
    static const std::pair<const char*, const char*> kTypes[] = {
        {"zip", "application/zip"},     {"gz", "application/gzip"},     {"json", "application/json"},
        {"pdf", "application/pdf"},     {"xml", "application/xml"},     {"plist", "application/x-plist"},
        {"js", "application/javascript"}, {"png", "image/png"},        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},         {"gif", "image/gif"},           {"bmp", "image/bmp"},
        {"webp", "image/webp"},         {"txt", "text/plain"},          {"log", "text/plain"},
        {"html", "text/html"},          {"htm", "text/html"},           {"css", "text/css"},
        {"csv", "text/csv"},            {"mp3", "audio/mpeg"},          {"wav", "audio/x-wav"},
        {"caf", "audio/x-caf"},         {"amr", "audio/amr"},           {"mp4", "video/mp4"},
    };
    // One leading dot goes, so ".ZIP" ends up as "zip"; "tar.gz" keeps its inner dot and matches
    // nothing.
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    std::string ext;
    // Without the cast, a negative char would be outside what std::tolower accepts.
    for (char c : extension) ext += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [e, type] : kTypes)
        if (ext == e) return type;
    return "application/octet-stream";
}

} // namespace net
