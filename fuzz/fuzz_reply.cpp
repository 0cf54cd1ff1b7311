// links: lanyu_core
// Any body through the reply examination, after swaps of values of other types into it when it
// is JSON (FieldSwaps.h): it must give a reply or a failure text, never throw or run out of
// stack, and what it keeps must print.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "classes/common/ReplyExamination.h"
#include "fuzz/FieldSwaps.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    fuzzswaps::Swaps swaps;
    if (!swaps.take(input)) return 0;
    const auto swapped = swaps.text(input);
    if (!swapped) return 0;
    const std::string_view body = *swapped;
    for (const auto& texts : {ReplyTexts::standard(), ReplyTexts::plain()}) {
        auto reply = examineBody(body, texts);
        if (reply) {
            nlohmann::json copy = *reply;
            (void)copy.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
    }
    return 0;
}
