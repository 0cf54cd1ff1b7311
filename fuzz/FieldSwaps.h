#pragma once
// Values of other types swapped into a good reply before its readers see it: a reply may carry
// 1, true, null or ["Y"] where a text was expected, and a reader must take its path for a refused
// or unreadable reply, never throw. The swaps ride at the front of a target's input (after its
// own choice of reader, if it has one): a byte for their number, then that many triples (two
// bytes for which value of the reply, in document order, and one for the value of another type
// that takes its place). The rest is the reply; seeds hold good replies, so swaps land on real
// fields. A target that reads a reply's text gets the swapped reply printed back.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/ReplyExamination.h"

namespace fuzzswaps {

// Values of every JSON type and the edges of each, put where a reader expects another.
template <typename Json = nlohmann::json>
const std::vector<Json>& others() {
    static const std::vector<Json> values = {
        1, -1, 0, 2.5, 1e300, -1e300, 18446744073709551615ULL, INT64_MIN, true, false, nullptr,
        "", "Y", "abc", Json::array(), Json::array({"Y"}), Json::object(), Json{{"a", 1}},
    };
    return values;
}

// Every value inside the reply (members and elements, at any depth), in document order.
template <typename Json>
void collect(Json& v, std::vector<Json*>& out) {
    if (!v.is_structured()) return;
    for (auto& child : v) {
        out.push_back(&child);
        collect(child, out);
    }
}

class Swaps {
public:
    // Takes the swaps from the front of `input` and leaves the reply in it: from `least` (0 or 1)
    // to 4 of them. False when the input is too short to hold them.
    bool take(std::string_view& input, std::size_t least = 0) {
        if (input.empty()) return false;
        const std::size_t count = static_cast<std::uint8_t>(input[0]) % (5 - least) + least;
        if (input.size() < 1 + 3 * count) return false;
        choices_ = input.substr(1, 3 * count);
        input.remove_prefix(1 + 3 * count);
        return true;
    }

    bool empty() const { return choices_.empty(); }

    template <typename Json>
    void apply(Json& reply) const {
        const auto* choice = reinterpret_cast<const std::uint8_t*>(choices_.data());
        for (std::size_t i = 0; i < choices_.size(); i += 3, choice += 3) {
            // Collected again after each swap: a swap may drop or add values.
            std::vector<Json*> values;
            collect(reply, values);
            if (values.empty()) return;
            const std::size_t at = (std::size_t{choice[0]} << 8 | choice[1]) % values.size();
            *values[at] = others<Json>()[choice[2] % others<Json>().size()];
        }
    }

    // For a reader of the reply's text: the text itself without swaps (so that any text still
    // reaches the reader), else the swapped reply printed back; nothing when swaps were asked
    // for a text that is no reply.
    template <typename Json = nlohmann::json>
    std::optional<std::string> text(std::string_view body) const {
        if (empty()) return std::string(body);
        auto reply = parseReplyBody<Json>(body);
        if (!reply) return std::nullopt;
        apply(*reply);
        return reply->dump(-1, ' ', false, Json::error_handler_t::replace);
    }

private:
    std::string_view choices_;
};

} // namespace fuzzswaps
