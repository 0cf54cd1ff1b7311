/*
 * Turns one advertisement element into a flat record of texts; reading cannot fail, since an
 * element that is no object, a missing member and a value of another kind all read as empty text.
 */
#include "classes/ads/banner/AdItem.h"

namespace {
std::string textOf(const nlohmann::json& element, const char* key) {
    if (!element.is_object()) return {};
    auto it = element.find(key);
    return it != element.end() && it->is_string() ? it->get<std::string>() : std::string();
}
} // namespace

AdItem AdItem::fromJson(const nlohmann::json& element) {
    AdItem item;
    item.adStart = textOf(element, "adStart");
    item.adEnd = textOf(element, "adEnd");
    item.adImg = textOf(element, "adImg");
    item.adName = textOf(element, "adName");
    item.adUrl = textOf(element, "adUrl");
    return item;
}
