// links: lanyu_net
// Any reply head, line by line as the transfer reads it: the fields that come of it answer
// every question the client asks of a head without a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/net/URLResponse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view head(reinterpret_cast<const char*>(data), size);
    net::URLResponse response;
    while (!head.empty()) {
        const auto end = head.find('\n');
        const std::size_t n = end == std::string_view::npos ? head.size() : end + 1;
        response.headers.addLine(head.substr(0, n));
        head.remove_prefix(n);
    }
    (void)response.mimeType();
    const long long length = response.expectedContentLength();
    if (length < -1) __builtin_trap();
    for (const auto& [name, value] : response.headers)
        if (!response.headers.has(name)) __builtin_trap();
    (void)response.headers.value("ETag");
    (void)response.headers.toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return 0;
}
