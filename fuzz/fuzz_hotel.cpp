// links: lanyu_app_features
// Any bytes through the hotel site's side of the client; the first byte picks the part, the
// rest is the input: the order replies' readers (after swaps of values of other types into the
// reply, FieldSwaps.h), the statements handed to the site's pages
// (each outside text a literal that reads back as that text, with nothing that could end a
// script or a statement early), and the test of an address against the site.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "classes/common/ReplyExamination.h"
#include "classes/services/hotel/HotelOrderEngine.h"
#include "classes/services/hotel/HotelScript.h"
#include "classes/services/hotel/HotelWebViewController.h"
#include "fuzz/FieldSwaps.h"
#include "fuzz/FuzzClient.h"

namespace {
// Valid UTF-8: dropping and replacing broken bytes give the same text.
bool validUtf8(const std::string& text) {
    using handler = nlohmann::json::error_handler_t;
    const nlohmann::json value(text);
    return value.dump(-1, ' ', false, handler::ignore) == value.dump(-1, ' ', false, handler::replace);
}

void statement(const std::string& text) {
    const std::string literal = HotelScript::literal(text);
    if (literal.find("</") != std::string::npos || literal.find("\xE2\x80\xA8") != std::string::npos ||
        literal.find("\xE2\x80\xA9") != std::string::npos || literal.find('\n') != std::string::npos)
        __builtin_trap();
    const auto back = nlohmann::json::parse(literal, nullptr, false);
    if (!back.is_string()) __builtin_trap();
    if (validUtf8(text) && back.get<std::string>() != text) __builtin_trap();
    const std::string call = HotelScript::call("f", {text, text}, true);
    if (call != "f(" + literal + "," + literal + ");") __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzdevice::client();
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0: {
        std::string_view body = rest;
        fuzzswaps::Swaps swaps;
        if (!swaps.take(body)) break;
        if (auto reply = parseReplyBody(body)) {
            swaps.apply(*reply);
            (void)HotelOrderEngine::readOrder(*reply);
            if (reply->is_object() && reply->contains("orderQuery")) (void)HotelOrderEngine::readRows(reply->at("orderQuery"));
            (void)HotelOrderEngine::readRows(*reply);
        }
        break;
    }
    case 1: statement(rest); break;
    default: (void)HotelWebViewController::isHotelSite(rest); break;
    }
    return 0;
}
