// links: lanyu_app_features
// Any text as the speech service's reply, after swaps of values of other types into it when it
// is JSON (FieldSwaps.h): every reader gives its value or nothing, never a crash or an escaping
// exception, and a value it gives is of its kind.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "classes/voice/VAService.h"
#include "fuzz/FieldSwaps.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    fuzzswaps::Swaps swaps;
    if (!swaps.take(input)) return 0;
    const auto swapped = swaps.text(input);
    if (!swapped) return 0;
    const std::string& reply = *swapped;
    (void)VAService::getResult(reply);
    // An empty sentence is given as nothing; an empty answer is given as it is.
    if (const auto input = VAService::getInput(reply); input && input->empty()) __builtin_trap();
    (void)VAService::getOutput(reply);
    (void)VAService::getAction(reply);
    if (const auto params = VAService::getParamDic(reply); params && !params->is_object()) __builtin_trap();
    (void)VAService::getLocalQuery(reply);
    (void)VAService::getRoundTrip(reply);
    (void)VAService::errorReturn(reply);
    (void)VAService::getClearCityName(reply);
    return 0;
}
