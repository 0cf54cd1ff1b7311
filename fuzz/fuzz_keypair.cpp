// links: lanyu_core
// Any body as the request key-pair reply, with swaps of values of other types into it
// (FieldSwaps.h): the texts it yields are usable or there are none.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestKeyPair.h"
#include "fuzz/FieldSwaps.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view body(reinterpret_cast<const char*>(data), size);
    fuzzswaps::Swaps swaps;
    if (!swaps.take(body)) return 0;
    auto reply = parseReplyBody(body);
    if (!reply) return 0;
    swaps.apply(*reply);
    for (bool atLeastTwo : {false, true}) {
        auto texts = RequestKeyPair::usableTexts(*reply, atLeastTwo);
        if (!texts) continue;
        for (const auto& t : *texts)
            if (!RequestKeyPair::shorten(t)) __builtin_trap();
    }
    return 0;
}
