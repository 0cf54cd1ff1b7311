// links: lanyu_shell
// Any reply body through the typed readers of the host's replies; the first byte picks the
// reader, the rest is the body. A reader may refuse a body (nothing, a failure text, an empty
// record); a crash, a hang or an escaping exception is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "classes/common/ReplyExamination.h"
#include "classes/flights/booking/OrderInfo.h"
#include "fuzz/FuzzClient.h"
#include "fuzz/ReplyReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzzdevice::client();
    const std::uint8_t reader = data[0] % fuzzreplies::kReaders;
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    if (fuzzreplies::readsText(reader)) {
        fuzzreplies::readText(reader, body);
        return 0;
    }
    if (const auto reply = parseReplyBody(body)) fuzzreplies::readJson(reader, *reply);
    OrderInfo::getInstance()->clearOrderInfo();
    return 0;
}
