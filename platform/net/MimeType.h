#pragma once
#include <string>
#include <string_view>

namespace net {

// The MIME type the platform's type registry gives a file name extension ("zip" or ".zip",
// any case); "application/octet-stream" for one it does not know.
std::string mimeTypeForExtension(std::string_view extension);

} // namespace net
