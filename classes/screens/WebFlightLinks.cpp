/*
 * Forwards each call to one process-wide set of handlers, which setActions replaces as a whole.
 * With an empty handler, queryScreen returns null and the two searches do nothing.
 */
#include "classes/screens/WebFlightLinks.h"

namespace {
// Built on first use, so registration does not depend on the order in which globals are
// initialised.
WebFlightLinks::Actions& webFlightLinkActions() {
    static WebFlightLinks::Actions actions;
    return actions;
}
} // namespace

void WebFlightLinks::setActions(Actions actions) { webFlightLinkActions() = std::move(actions); }

std::shared_ptr<ui::ViewController> WebFlightLinks::queryScreen(const nlohmann::json& queryDic) {
    const auto& make = webFlightLinkActions().queryScreen;
    return make ? make(queryDic) : nullptr;
}

void WebFlightLinks::runResultSearch(const Screen& screen, const nlohmann::json& listDic) {
    if (const auto& run = webFlightLinkActions().runResultSearch) run(screen, listDic);
}

void WebFlightLinks::pushToActivityFlights(const Screen& screen, const std::string& url) {
    if (const auto& push = webFlightLinkActions().pushToActivityFlights) push(screen, url);
}
