// links: lanyu_app_features
// Any text as the speech service's reply: every reader gives its value or nothing, never a
// crash or an escaping exception, and a value it gives is of its kind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "classes/voice/VAService.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    (void)VAService::getResult(reply);
    for (auto read : {VAService::getInput, VAService::getOutput}) {
        const auto text = read(reply);
        if (text && text->empty()) __builtin_trap(); // an empty text is given as nothing
    }
    (void)VAService::getAction(reply);
    if (const auto params = VAService::getParamDic(reply); params && !params->is_object()) __builtin_trap();
    (void)VAService::getLocalQuery(reply);
    (void)VAService::getRoundTrip(reply);
    (void)VAService::errorReturn(reply);
    (void)VAService::getClearCityName(reply);
    return 0;
}
