// links: lanyu_app_features
// Any body as a route-network reply, after swaps of values of other types into it when it is
// JSON (FieldSwaps.h), and any bytes as its stored archive. Wrong shapes may be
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
#include "fuzz/FieldSwaps.h"
#include "platform/foundation/KeyedArchiver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    fuzzswaps::Swaps swaps;
    if (!swaps.take(input)) return 0;
    const std::string text(input);
    const auto swapped = swaps.text<nlohmann::ordered_json>(input);
    try {
        if (auto top = swapped ? RouteNetworkBuilder::topLevel(*swapped) : std::nullopt) {
            if (auto tables = RouteNetworkBuilder::build((*top)[0], (*top)[1])) {
                const auto stored = RouteArchive::encode(*tables, "company", "1");
                if (!(RouteArchive::encode(RouteArchive::decode(stored), "company", "1") == stored)) __builtin_trap();
            }
        }
    } catch (const std::runtime_error&) {
    }
    if (auto root = foundation::KeyedArchiver::unarchiveObjectWithData(std::string_view(text))) {
        try {
            (void)RouteArchive::decode(*root);
        } catch (const std::runtime_error&) {
        }
    }
    return 0;
}
