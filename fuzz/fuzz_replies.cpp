// links: lanyu_shell
// Any reply body through the typed readers of the host's replies; the first byte picks the
// reader, the rest is the body. A reader may refuse a body (nothing, a failure text, an empty
// record); a crash, a hang or an escaping exception is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "classes/common/NamedException.h"
#include "classes/common/ReplyExamination.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/shell/news/LatestNewsEngine.h"
#include "classes/shell/version/UpdateService.h"
#include "fuzz/FuzzClient.h"
#include "fuzz/ReplyReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzzdevice::client();
    const std::uint8_t reader = data[0] % fuzzreplies::kReaders;
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    if (reader == 11) { // news, read from the body itself
        (void)LatestNewsEngine::parseNews(body);
        return 0;
    }
    if (reader == 12) { // the route network's version, read from the body's text
        (void)VersionBaseAirlinesCache::versionFromReply(std::string(body));
        return 0;
    }
    if (reader == 9) { // the cloud command, read as the version check reads its reply
        try {
            (void)UpdateService::commandFromBody(std::string(body));
        } catch (const NamedException&) {
            // an empty body or a non-empty list: the documented refusal
        }
        return 0;
    }
    if (const auto reply = parseReplyBody(body)) fuzzreplies::readJson(reader, *reply);
    OrderInfo::getInstance()->clearOrderInfo();
    return 0;
}
