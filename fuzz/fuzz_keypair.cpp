// links: lanyu_core
// Any body as the request key-pair reply: the texts it yields are usable or there are none.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestKeyPair.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto reply = parseReplyBody(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!reply) return 0;
    for (bool atLeastTwo : {false, true}) {
        auto texts = RequestKeyPair::usableTexts(*reply, atLeastTwo);
        if (!texts) continue;
        for (const auto& t : *texts)
            if (!RequestKeyPair::shorten(t)) __builtin_trap();
    }
    return 0;
}
