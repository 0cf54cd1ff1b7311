#pragma once
// What the host answers in: the request's "lang" picks the language of the texts the host
// writes itself (refusals, notices, statuses), and "moneyClassId" the currency its prices are
// counted and signed in. Prices are kept in yuan and converted at fixed sample rates, so one
// fare reads the same in every reply of one currency.
#include <array>
#include <string>

namespace hostsim {

struct Request;

// One of the host's texts in its four languages: simplified Chinese, traditional Chinese,
// English, Japanese.
using HostText = std::array<const char*, 4>;

// 0 simplified Chinese (also for an unknown code), 1 "zh_HK", 2 "en_US", 3 "ja_JP".
std::size_t sampleLanguageIndex(const std::string& lang);
std::string hostText(const Request& r, const HostText& text);
// A text the host writes in simplified Chinese, in the request's language where the host has
// it in its table of texts or it names a city of the route network; as written otherwise.
std::string hostText(const Request& r, const std::string& simplified);
// The same for a language code carried elsewhere (inside an enciphered document).
std::string hostText(const std::string& lang, const std::string& simplified);
// What the host adds to the address of a page it links, so that the page speaks the language
// it was asked in: "&lang=" and the code, nothing for simplified Chinese (the pages' own).
std::string sampleLangQuery(const std::string& lang);

struct SampleMoney {
    const char* id;     // "moneyClassId"
    const char* code;   // ISO code
    const char* symbol; // as the host signs amounts
    double perYuan;     // units for one yuan
    std::array<const char*, 4> names;
};

// The currencies the host offers, the yuan first.
const std::array<SampleMoney, 4>& sampleMonies();
// The currency of an id; the yuan for an unknown or empty one.
const SampleMoney& sampleMoney(const std::string& id);
const SampleMoney& sampleMoney(const Request& r);
// A yuan amount in the currency, whole units, without and with the sign.
double sampleConvert(double yuan, const SampleMoney& money);
std::string sampleAmount(double yuan, const SampleMoney& money);
std::string sampleSigned(double yuan, const SampleMoney& money);

} // namespace hostsim
