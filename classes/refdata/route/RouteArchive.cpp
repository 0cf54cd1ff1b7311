/*
 * Converts the route tables to one archive dictionary and back while keeping the sharing of
 * cities. On the way out, CityWriter replaces each mention of a city by a number and gathers the
 * cities themselves in one list. On the way in, CityReader decodes that list first and then turns
 * each number back into a reference to the same object. Shape errors in the tables are raised as
 * exceptions through bad, so decode returns complete tables or none.
 */
#include "classes/refdata/route/RouteArchive.h"

#include <set>
#include <stdexcept>
#include <tuple>
#include <unordered_map>

using foundation::Value;

namespace {

constexpr const char* kCitiesKey = "AirlineCitysOfFormat";

[[noreturn]] void bad(const char* what) { throw std::runtime_error(std::string("route archive: ") + what); }

// Numbers each city object the first time a table names it; the list is written once.
class CityWriter {
public:
    // Identity is the object's address, not its fields: two separate objects with equal fields get
    // two numbers. The number is the list size before the city is added, so the first city gets 0,
    // the next new one 1, and a repeat of the first gives 0 again without growing the list.
    Value ref(const CityRef& city) {
        auto [it, fresh] = number_.try_emplace(&*city, cities_.size());
        if (fresh) cities_.push_back(city->encode());
        return Value(it->second);
    }
    Value list(const CityList& list) {
        Value::Array a;
        a.reserve(list.size());
        for (const auto& c : list) a.push_back(ref(c));
        return a;
    }
    Value sections(const CitySections& sections) {
        Value::Dictionary d;
        for (const auto& [key, list] : sections) d.emplace(key, this->list(list));
        return d;
    }
    Value index(const CityIndex& index) {
        Value::Dictionary d;
        for (const auto& [key, city] : index) d.emplace(key, ref(city));
        return d;
    }
    Value::Array take() { return std::move(cities_); }

private:
    // The keys are bare addresses, valid because the tables being encoded hold the cities for the
    // writer's whole life.
    std::unordered_map<const DestCity*, std::size_t> number_;
    Value::Array cities_;
};

// Null counts as a missing part and reads as empty; another type is an error. The empty dictionary
// is static because the result is a reference.
const Value::Dictionary& dictionaryOrEmpty(const Value& v) {
    static const Value::Dictionary empty;
    if (v.isNull()) return empty;
    if (!v.dictionary()) bad("a dictionary was expected");
    return *v.dictionary();
}

// Every field takes part: an older archive's copies of one city become that one city again.
struct SameFields {
    bool operator()(const CityRef& a, const CityRef& b) const {
        return std::tie(a->name, a->engName, a->threeCode, a->jxName, a->areaName, a->contryName, a->isLC) <
               std::tie(b->name, b->engName, b->threeCode, b->jxName, b->areaName, b->contryName, b->isLC);
    }
};

class CityReader {
public:
    explicit CityReader(const Value& list) {
        if (list.isNull()) return;
        if (!list.array()) bad("a list of cities was expected");
        cities_.reserve(list.array()->size());
        for (const auto& item : *list.array()) cities_.push_back(decoded(item));
    }
    // A city named by its place in the list, or (an older archive) written out in full.
    CityRef ref(const Value& v) {
        if (const auto* at = v.integer()) {
            // With three cities in the list, 0 to 2 are accepted. The sign is tested first, as the
            // cast would turn a negative number into a huge one.
            if (*at < 0 || static_cast<std::uint64_t>(*at) >= cities_.size()) bad("a city the list lacks");
            return cities_[static_cast<std::size_t>(*at)];
        }
        // The insert returns the element already present when all fields match, so repeated full
        // copies end up as references to one object.
        return *written_.insert(decoded(v)).first;
    }
    CityList list(const Value& v) {
        if (v.isNull()) return {};
        if (!v.array()) bad("a list was expected");
        CityList out;
        out.reserve(v.array()->size());
        for (const auto& item : *v.array()) out.push_back(ref(item));
        return out;
    }
    CitySections sections(const Value& v) {
        CitySections out;
        for (const auto& [key, list] : dictionaryOrEmpty(v)) out.emplace(key, this->list(list));
        return out;
    }
    CityIndex index(const Value& v) {
        CityIndex out;
        for (const auto& [key, item] : dictionaryOrEmpty(v)) out.emplace(key, ref(item));
        return out;
    }

private:
    static CityRef decoded(const Value& v) {
        auto c = DestCity::decode(v);
        if (!c) bad("a city was expected");
        return CityRef(std::move(*c));
    }

    std::vector<CityRef> cities_;
    std::set<CityRef, SameFields> written_;
};

} // namespace

Value RouteArchive::encode(const AirlinesTables& t, const std::string& company, const std::string& version) {
    CityWriter w;
    Value::Dictionary cities{
        {"AirlineCityDictOfDomestic", w.sections(t.localCitysDict.domestic)},
        {"AirlineCityDictOfInternational", w.sections(t.localCitysDict.international)},
        {"AirlineCityDictOfName", w.index(t.cityOfNameDict)},
        {"AirlineCityDictOfThreeCode", w.index(t.cityOfThreeCodeDict)},
        {"AirlineCityDictOfDomesticHot", w.list(t.localCitysDict.hot)},
    };
    Value::Dictionary routes;
    for (const auto& [code, entry] : t.localAirlinesDict)
        routes.emplace(code, Value::Dictionary{{"domestic", w.sections(entry.domestic)},
                                               {"international", w.sections(entry.international)}});
    // The list can be taken only now: the city and route tables above must have passed every
    // mention through the writer, and take moves the list out of it.
    return Value::Dictionary{{"AirlineCityDictOfFormat", cities},
                             {"AirlinesDictOfFormat", routes},
                             {kCitiesKey, w.take()},
                             {"AirlineCompany", company},
                             {"AirlineVersion", version}};
}

AirlinesTables RouteArchive::decode(const Value& root) {
    if (!root.dictionary()) bad("the root is not a dictionary");
    const Value& cities = root["AirlineCityDictOfFormat"];
    // Called only for its check: a city table of the wrong type raises here, while a missing one
    // passes and gives empty tables.
    dictionaryOrEmpty(cities);
    // The list must be decoded before the tables, whose numbers are places in it. Without a list,
    // only cities written out in full can be read.
    CityReader r(root[kCitiesKey]);
    AirlinesTables t;
    t.localCitysDict.domestic = r.sections(cities["AirlineCityDictOfDomestic"]);
    t.localCitysDict.international = r.sections(cities["AirlineCityDictOfInternational"]);
    t.localCitysDict.hot = r.list(cities["AirlineCityDictOfDomesticHot"]);
    t.cityOfNameDict = r.index(cities["AirlineCityDictOfName"]);
    t.cityOfThreeCodeDict = r.index(cities["AirlineCityDictOfThreeCode"]);
    for (const auto& [code, entry] : dictionaryOrEmpty(root["AirlinesDictOfFormat"])) {
        dictionaryOrEmpty(entry);
        t.localAirlinesDict.emplace(code, RouteEntry{r.sections(entry["domestic"]), r.sections(entry["international"])});
    }
    return t;
}
