// links: lanyu_app_features
// Any body as a route-network reply, and any bytes as its stored archive. Wrong shapes may be
// reported by the documented exceptions; anything else (a crash, a hang, another exception) is
// a finding. A network that was read must survive its own archive unchanged: what the archive
// keeps is compared, every field of every city (a city's own equality leaves fields out, and
// holds a half-known city unequal even to itself).
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "classes/refdata/route/RouteArchive.h"
#include "classes/refdata/route/RouteNetworkBuilder.h"
#include "platform/foundation/KeyedArchiver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        if (auto top = RouteNetworkBuilder::topLevel(text)) {
            if (auto tables = RouteNetworkBuilder::build((*top)[0], (*top)[1])) {
                const auto stored = RouteArchive::encode(*tables, "company", "1");
                if (!(RouteArchive::encode(RouteArchive::decode(stored), "company", "1") == stored)) __builtin_trap();
            }
        }
    } catch (const std::runtime_error&) {
    } catch (const nlohmann::json::exception&) {
    }
    if (auto root = foundation::KeyedArchiver::unarchiveObjectWithData(std::string_view(text))) {
        try {
            (void)RouteArchive::decode(*root);
        } catch (const std::runtime_error&) {
        }
    }
    return 0;
}
