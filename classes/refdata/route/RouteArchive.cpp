#include "classes/refdata/route/RouteArchive.h"

#include <stdexcept>

using foundation::Value;

namespace {

Value encodeList(const CityList& list) {
    Value::Array a;
    for (const auto& c : list) a.push_back(c.encode());
    return a;
}

Value encodeSections(const CitySections& sections) {
    Value::Dictionary d;
    for (const auto& [key, list] : sections) d[key] = encodeList(list);
    return d;
}

Value encodeIndex(const CityIndex& index) {
    Value::Dictionary d;
    for (const auto& [key, city] : index) d[key] = city.encode();
    return d;
}

[[noreturn]] void bad(const char* what) { throw std::runtime_error(std::string("route archive: ") + what); }

const Value::Dictionary& dictionaryOrEmpty(const Value& v) {
    static const Value::Dictionary empty;
    if (v.isNull()) return empty;
    if (!v.dictionary()) bad("a dictionary was expected");
    return *v.dictionary();
}

CityList decodeList(const Value& v) {
    if (v.isNull()) return {};
    if (!v.array()) bad("a list was expected");
    CityList out;
    for (const auto& item : *v.array()) {
        auto c = DestCity::decode(item);
        if (!c) bad("a city was expected");
        out.push_back(std::move(*c));
    }
    return out;
}

CitySections decodeSections(const Value& v) {
    CitySections out;
    for (const auto& [key, list] : dictionaryOrEmpty(v)) out[key] = decodeList(list);
    return out;
}

CityIndex decodeIndex(const Value& v) {
    CityIndex out;
    for (const auto& [key, item] : dictionaryOrEmpty(v)) {
        auto c = DestCity::decode(item);
        if (!c) bad("a city was expected");
        out[key] = std::move(*c);
    }
    return out;
}

} // namespace

Value RouteArchive::encode(const AirlinesTables& t, const std::string& company, const std::string& version) {
    Value::Dictionary cities{
        {"AirlineCityDictOfDomestic", encodeSections(t.localCitysDict.domestic)},
        {"AirlineCityDictOfInternational", encodeSections(t.localCitysDict.international)},
        {"AirlineCityDictOfName", encodeIndex(t.cityOfNameDict)},
        {"AirlineCityDictOfThreeCode", encodeIndex(t.cityOfThreeCodeDict)},
        {"AirlineCityDictOfDomesticHot", encodeList(t.localCitysDict.hot)},
    };
    Value::Dictionary routes;
    for (const auto& [code, entry] : t.localAirlinesDict)
        routes[code] = Value::Dictionary{{"domestic", encodeSections(entry.domestic)},
                                         {"international", encodeSections(entry.international)}};
    return Value::Dictionary{{"AirlineCityDictOfFormat", cities},
                             {"AirlinesDictOfFormat", routes},
                             {"AirlineCompany", company},
                             {"AirlineVersion", version}};
}

AirlinesTables RouteArchive::decode(const Value& root) {
    if (!root.dictionary()) bad("the root is not a dictionary");
    const Value& cities = root["AirlineCityDictOfFormat"];
    dictionaryOrEmpty(cities);
    AirlinesTables t;
    t.localCitysDict.domestic = decodeSections(cities["AirlineCityDictOfDomestic"]);
    t.localCitysDict.international = decodeSections(cities["AirlineCityDictOfInternational"]);
    t.localCitysDict.hot = decodeList(cities["AirlineCityDictOfDomesticHot"]);
    t.cityOfNameDict = decodeIndex(cities["AirlineCityDictOfName"]);
    t.cityOfThreeCodeDict = decodeIndex(cities["AirlineCityDictOfThreeCode"]);
    for (const auto& [code, entry] : dictionaryOrEmpty(root["AirlinesDictOfFormat"])) {
        dictionaryOrEmpty(entry);
        t.localAirlinesDict[code] = RouteEntry{decodeSections(entry["domestic"]),
                                               decodeSections(entry["international"])};
    }
    return t;
}
