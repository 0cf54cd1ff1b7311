// links: lanyu_shell
// Good replies with fields of other types through the typed readers of the host's replies: a
// reply may carry 1, true, null or ["Y"] where a text was expected, and a reader must take its
// path for a refused or unreadable reply, never throw. Input: the reader's number, the number of
// swaps, that many triples (two bytes for which value of the reply, in document order, and one
// for the value of another type that takes its place), then the reply's JSON text (the seeds
// hold good replies).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "classes/common/ReplyExamination.h"
#include "classes/flights/booking/OrderInfo.h"
#include "fuzz/FuzzClient.h"
#include "fuzz/ReplyReaders.h"

namespace {
using nlohmann::json;

// Values of every JSON type and the edges of each, put where a reader expects another.
const std::vector<json>& others() {
    static const std::vector<json> values = {
        1, -1, 0, 2.5, 1e300, -1e300, 18446744073709551615ULL, INT64_MIN, true, false, nullptr,
        "", "Y", "abc", json::array(), json::array({"Y"}), json::object(), json{{"a", 1}},
    };
    return values;
}

// Every value inside the reply (members and elements, at any depth), in document order.
void collect(json& v, std::vector<json*>& out) {
    if (!v.is_structured()) return;
    for (auto& child : v) {
        out.push_back(&child);
        collect(child, out);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    fuzzdevice::client();
    const std::uint8_t reader = data[0] % fuzzreplies::kReaders;
    const std::size_t swaps = data[1] % 4 + 1;
    if (size < 2 + 3 * swaps) return 0;
    const std::uint8_t* choice = data + 2;
    const std::string_view body(reinterpret_cast<const char*>(choice + 3 * swaps), size - 2 - 3 * swaps);
    auto reply = parseReplyBody(body);
    if (!reply) return 0;
    for (std::size_t i = 0; i < swaps; ++i, choice += 3) {
        // Collected again after each swap: a swap may drop or add values.
        std::vector<json*> values;
        collect(*reply, values);
        if (values.empty()) break;
        const std::size_t at = (std::size_t{choice[0]} << 8 | choice[1]) % values.size();
        *values[at] = others()[choice[2] % others().size()];
    }
    fuzzreplies::readJson(reader, *reply);
    OrderInfo::getInstance()->clearOrderInfo();
    return 0;
}
