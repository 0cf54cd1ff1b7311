// links: lanyu_app_features
// Any address through the link keys and the URL callbacks of other applications: no throw, and
// every dictionary made from it prints.
#include <cstddef>
#include <cstdint>
#include <string>

#include "classes/common/UrlScheme.h"
#include "classes/web/PageLinkKeys.h"
#include "platform/sdk/Alipay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string url(reinterpret_cast<const char*>(data), size);
    const auto flags = PageLinkKeys::pageFlags(url);
    if (flags.actTime) (void)PageLinkKeys::actDate(*flags.actTime);
    (void)PageLinkKeys::interceptedByWebScreen(url);
    (void)PageLinkKeys::opensApplication(url);
    (void)PageLinkKeys::getGotoFlightQueryDic(url).dump();
    (void)PageLinkKeys::getGotoFlightListDic(url).dump();
    (void)UrlScheme::queryParams(url);
    (void)sdk::Alipay::resultFromURL(url, "lanyupay");
    return 0;
}
