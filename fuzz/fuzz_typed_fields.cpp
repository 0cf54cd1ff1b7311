// links: lanyu_shell
// Good replies with fields of other types through the typed readers of the host's replies: a
// reply may carry 1, true, null or ["Y"] where a text was expected, and a reader must take its
// path for a refused or unreadable reply, never throw. Input: the reader's number, then one to
// four swaps and the reply's JSON text (FieldSwaps.h; the seeds hold good replies).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "classes/flights/booking/OrderInfo.h"
#include "fuzz/FieldSwaps.h"
#include "fuzz/FuzzClient.h"
#include "fuzz/ReplyReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    fuzzdevice::client();
    const std::uint8_t reader = data[0] % fuzzreplies::kReaders;
    std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    fuzzswaps::Swaps swaps;
    if (!swaps.take(body, 1)) return 0;
    if (fuzzreplies::readsText(reader)) {
        if (const auto text = swaps.text(body)) fuzzreplies::readText(reader, *text);
        return 0;
    }
    auto reply = parseReplyBody(body);
    if (!reply) return 0;
    swaps.apply(*reply);
    fuzzreplies::readJson(reader, *reply);
    OrderInfo::getInstance()->clearOrderInfo();
    return 0;
}
