/*
 * Turns a parsed reply object into a CloudCommand by looking up its keys independently of each
 * other, so an absent key leaves its field false or empty.
 */
#include "classes/shell/version/CloudCommand.h"

namespace {
bool cloudCommandFlag(const nlohmann::json& d, const char* key) {
    auto it = d.find(key);
    return it != d.end() && it->is_string() && it->get<std::string>() == "true";
}

// A value that is not text is kept as its JSON writing, so the number 3 gives "3"; an absent or
// null key gives an empty text.
std::string cloudCommandText(const nlohmann::json& d, const char* key) {
    auto it = d.find(key);
    if (it == d.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}
} // namespace

CloudCommand CloudCommand::initWithDictionary(const nlohmann::json& d) {
    CloudCommand c;
    if (!d.is_object()) return c;
    c.needUpdate = cloudCommandFlag(d, "needUpdate");
    // The address counts only in a reply that speaks of an update at all.
    if (d.contains("needUpdate")) c.updateUrl = cloudCommandText(d, "updateUrl");
    c.refreshBaseData = cloudCommandFlag(d, "refreshBaseData");
    c.travelItineraryOn = cloudCommandFlag(d, "travelItineraryOn");
    c.isStartFlightSchedule = cloudCommandFlag(d, "isStartFlightSchedule");
    c.isforce = cloudCommandFlag(d, "isforce");
    c.updateNotice = cloudCommandText(d, "updateNotice");
    return c;
}
