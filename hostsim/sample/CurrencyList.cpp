#include "hostsim/sample/CurrencyList.h"

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "hostsim/FakeHost.h"

namespace hostsim {

namespace {
struct Currency {
    const char* id;
    const char* symbol;
    std::array<const char*, 4> names; // zh_CN, zh_HK, en_US, ja_JP
};
constexpr Currency kCurrencies[] = {
    {"0", "￥", {"人民币", "人民幣", "RMB", "人民元"}},
    {"141", "NT$", {"新台币", "新臺幣", "NT Dollar", "台湾ドル"}},
    {"21", "$", {"美元", "美元", "US Dollar", "米ドル"}},
    {"1", "円", {"日元", "日圓", "Japanese Yen", "日本円"}},
};

std::size_t languageIndex(const std::string& lang) {
    if (lang == "zh_HK") return 1;
    if (lang == "en_US") return 2;
    if (lang == "ja_JP") return 3;
    return 0;
}
} // namespace

void installCurrencyList(FakeHost& host) {
    host.route(kCurrencyListPath, [](const Request& r) {
        const std::size_t lang = languageIndex(r.field("lang"));
        nlohmann::json beans = nlohmann::json::array();
        for (const auto& c : kCurrencies)
            beans.push_back({{"moneyClassid", c.id}, {"moneyClassName", c.names[lang]}, {"symbol", c.symbol}});
        return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}, {"moneyClassIdBeans", beans}});
    });
}

} // namespace hostsim
