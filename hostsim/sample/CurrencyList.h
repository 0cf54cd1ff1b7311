#pragma once
// "tovane3g/remote/wr/moneyClassId.wr?action=getAllMoneyClassId": the currencies the host
// offers, named in the request's "lang" (zh_CN, zh_HK, en_US, ja_JP; simplified Chinese else).
namespace hostsim {
class FakeHost;
inline constexpr const char* kCurrencyListPath = "tovane3g/remote/wr/moneyClassId.wr?action=getAllMoneyClassId";
void installCurrencyList(FakeHost& host);
} // namespace hostsim
