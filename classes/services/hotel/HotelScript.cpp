#include "classes/services/hotel/HotelScript.h"

#include <nlohmann/json.hpp>

namespace {
// One pass, copying: a replace in place would move the rest of the text at every occurrence.
void hotelReplaceAll(std::string& text, const std::string& what, const std::string& by) {
    std::string out;
    std::size_t from = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, from)) {
        out.append(text, from, at - from).append(by);
        from = at + what.size();
    }
    if (from == 0) return;
    out.append(text, from);
    text = std::move(out);
}
} // namespace

std::string HotelScript::literal(const std::string& text) {
    // Broken UTF-8 becomes U+FFFD instead of failing.
    std::string out = nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    hotelReplaceAll(out, "\xE2\x80\xA8", "\\u2028");
    hotelReplaceAll(out, "\xE2\x80\xA9", "\\u2029");
    hotelReplaceAll(out, "</", "<\\/");
    return out;
}

std::string HotelScript::call(const std::string& name, const std::vector<std::string>& args, bool semicolon) {
    std::string out = name + "(";
    for (std::size_t i = 0; i < args.size(); ++i) out += (i ? "," : "") + literal(args[i]);
    return out + (semicolon ? ");" : ")");
}
