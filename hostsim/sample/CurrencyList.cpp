/*
 * Answers the currency list request: for each call it turns the request's language into an index,
 * picks that name for every currency of sampleMonies, and wraps the entries in a success reply.
 */
#include "hostsim/sample/CurrencyList.h"

#include <nlohmann/json.hpp>

#include "hostsim/FakeHost.h"
#include "hostsim/sample/SampleLocale.h"

namespace hostsim {

void installCurrencyList(FakeHost& host) {
    host.route(kCurrencyListPath, [](const Request& r) {
        const std::size_t lang = sampleLanguageIndex(r.field("lang"));
        nlohmann::json beans = nlohmann::json::array();
        for (const auto& c : sampleMonies())
            beans.push_back({{"moneyClassid", c.id}, {"moneyClassName", c.names[lang]}, {"symbol", c.symbol}});
        return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}, {"moneyClassIdBeans", beans}});
    });
}

} // namespace hostsim
