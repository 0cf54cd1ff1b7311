// links: lanyu_core
// Any body through the reply examination: it must give a reply or a failure text, never throw
// or run out of stack, and what it keeps must print.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "classes/common/ReplyExamination.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    for (const auto& texts : {ReplyTexts::standard(), ReplyTexts::plain()}) {
        auto reply = examineBody(body, texts);
        if (reply) {
            nlohmann::json copy = *reply;
            (void)copy.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
    }
    return 0;
}
