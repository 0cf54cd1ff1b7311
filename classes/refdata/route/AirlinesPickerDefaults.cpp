// AirlinesPicker's class operations: the remembered cities of each language and the default
// departure and arrival cities built from them, the located city and the loaded network.
#include <cctype>

#include "classes/account/User.h"
#include "classes/common/InternationalUtil.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"

namespace {

// Read-modify-write of the preferences file must not interleave between threads.
std::mutex gPreferencesMutex;

// The preference names one remembered city is kept under, one for each text field of DestCity. The
// isLC flag has no name here, so a city rebuilt by savedCity has it false.
struct CityKeys {
    const char* name;
    const char* engName;
    const char* code;
    const char* jxName;
    const char* areaName;
    const char* contryName;
};
constexpr CityKeys kFrom{"FROM_CITY.CHN_NAME", "FROM_CITY.ENG_NAME", "FROM_CITY.CODE",
                         "FROM_CITY.JX_NAME",  "FROM_CITY.AREA_NAME", "FROM_CITY.CONTRY_NAME"};
constexpr CityKeys kTo{"TO_CITY.CHN_NAME", "TO_CITY.ENG_NAME", "TO_CITY.CODE",
                       "TO_CITY.JX_NAME",  "TO_CITY.AREA_NAME", "TO_CITY.CONTRY_NAME"};

// The caller must hold gPreferencesMutex, as no lock is taken here. When nothing can be read or
// the root is not a dictionary, the result is empty: getPreference then finds no key and
// writePreference starts from nothing.
foundation::Value::Dictionary readPreferences() {
    auto v = foundation::PropertyList::read(AirlinesPicker::dataFilePath());
    if (!v || !v->dictionary()) return {};
    return *v->dictionary();
}

// An empty field erases its key, so nothing of the city recorded before stays mixed into the new
// one. Each call takes gPreferencesMutex itself, so it must not be held here: a std::mutex cannot
// be locked twice by one thread.
void recordCity(const CityKeys& keys, const DestCity& c) {
    AirlinesPicker::writePreference(keys.name, c.name);
    AirlinesPicker::writePreference(keys.engName, c.engName);
    AirlinesPicker::writePreference(keys.code, c.threeCode);
    AirlinesPicker::writePreference(keys.jxName, c.jxName);
    AirlinesPicker::writePreference(keys.areaName, c.areaName);
    AirlinesPicker::writePreference(keys.contryName, c.contryName);
}

std::optional<DestCity> savedCity(const CityKeys& keys) {
    if (AirlinesPicker::getPreference(keys.name).empty()) return std::nullopt;
    DestCity c(AirlinesPicker::getPreference(keys.name), AirlinesPicker::getPreference(keys.engName),
               AirlinesPicker::getPreference(keys.code), AirlinesPicker::getPreference(keys.jxName));
    c.areaName = AirlinesPicker::getPreference(keys.areaName);
    c.contryName = AirlinesPicker::getPreference(keys.contryName);
    return c;
}

// The shared pointer keeps the network alive while the caller holds it, whatever loads meanwhile.
// It can be null, so callers test it first.
std::shared_ptr<const AirlinesInfo> loaded() {
    return AirlinesPicker::initSingletonInstance()->airlines();
}

// Case-insensitive comparison in which runs of digits compare by value ("Line2" == "line02").
bool equalsCaseInsensitiveNumeric(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[j]);
        if (std::isdigit(ca) && std::isdigit(cb)) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            std::string da = a.substr(i, ei - i), db = b.substr(j, ej - j);
            // Leading zeros go and the rest is compared as text, so a long run cannot overflow a
            // number: "007" becomes "7". A run of zeros alone gives npos, which min turns into the
            // full size, so it becomes empty and "0" equals "000".
            da.erase(0, std::min(da.find_first_not_of('0'), da.size()));
            db.erase(0, std::min(db.find_first_not_of('0'), db.size()));
            if (da != db) return false;
            i = ei;
            j = ej;
            continue;
        }
        if (std::tolower(ca) != std::tolower(cb)) return false;
        ++i;
        ++j;
    }
    // Both texts must be used up: "Line" against "Line2" leaves a digit over and differs.
    return i == a.size() && j == b.size();
}

// The located text may be longer than the name, as "上海市" contains "上海". The test for an empty name
// matters because find of an empty text succeeds at 0, and a nameless city would match every
// place.
bool matchesLocated(const DestCity& c, const std::string& located) {
    return c.name == located || equalsCaseInsensitiveNumeric(c.engName, located) ||
           (!c.name.empty() && located.find(c.name) != std::string::npos);
}

// The loop variable binds, through CityRef's conversion, to the shared city itself and not to a
// temporary, so the returned address stays good while the list holds that city.
const DestCity* findIn(const CityList& list, const std::string& located) {
    for (const DestCity& c : list)
        if (matchesLocated(c, located)) return &c;
    return nullptr;
}

const DestCity* findIn(const CitySections& sections, const std::string& located) {
    for (const auto& [key, list] : sections)
        if (const auto* c = findIn(list, located)) return c;
    return nullptr;
}

} // namespace

std::filesystem::path AirlinesPicker::dataFilePath() {
    return foundation::Sandbox::documents() / ("UserPreferenceData_" + InternationalUtil::userLanguage());
}

std::string AirlinesPicker::getPreference(const std::string& key) {
    std::lock_guard lock(gPreferencesMutex);
    auto prefs = readPreferences();
    auto it = prefs.find(key);
    if (it == prefs.end() || !it->second.text()) return {};
    return *it->second.text();
}

void AirlinesPicker::writePreference(const std::string& key, const std::optional<std::string>& value) {
    std::lock_guard lock(gPreferencesMutex);
    auto prefs = readPreferences();
    // Absent and empty values both erase the key, which fits getPreference answering an empty text
    // for a missing key.
    if (value && !value->empty()) prefs[key] = *value;
    else prefs.erase(key);
    foundation::PropertyList::write(dataFilePath(), prefs); // a failed write only loses the choice
}

void AirlinesPicker::recordUserFromCity(const DestCity& city) { recordCity(kFrom, city); }
void AirlinesPicker::recordUserToCity(const DestCity& city) { recordCity(kTo, city); }

std::optional<DestCity> AirlinesPicker::getDefaultFromCity() {
    // A remembered city wins, then a network city that matches the located name, then the
    // network's first departure city.
    if (auto saved = savedCity(kFrom)) return saved;
    const std::string located = User::sharedInstance()->locateCityName();
    auto info = loaded();
    if (!located.empty() && info) {
        if (auto city = locationToDestCity(info->getFromCitysWithLC(), located)) return city;
    }
    return initSingletonInstance()->getFristFromCity();
}

std::optional<DestCity> AirlinesPicker::getDefaultToCity(const std::optional<DestCity>& from) {
    if (!from) return std::nullopt;
    // This language gets a fixed destination before the remembered one or the network is looked
    // at.
    if (InternationalUtil::userLanguage() == "zh-Hant") {
        DestCity kaohsiung("高雄", "GaoXiong", "KHH", "GX");
        kaohsiung.areaName = "GJ";
        kaohsiung.contryName = "GAT";
        return kaohsiung;
    }
    // A remembered destination with the departure's own code is passed over: with SHA saved and
    // SHA as departure, the network is asked for a first destination instead.
    if (auto saved = savedCity(kTo); saved && saved->threeCode != from->threeCode) return saved;
    return initSingletonInstance()->getFristToCityByFromCity(from);
}

std::optional<DestCity> AirlinesPicker::locationToDestCity(const std::optional<CityDirectory>& d,
                                                           const std::string& cityName) {
    if (cityName.empty() || !d) return std::nullopt;
    // The order decides when several cities match, since a located text can contain more than one
    // name: a hot city beats a domestic one, and a domestic one beats an international one.
    const DestCity* c = findIn(d->hot, cityName);
    if (!c) c = findIn(d->domestic, cityName);
    if (!c) c = findIn(d->international, cityName);
    if (!c) return std::nullopt;
    return *c;
}

std::optional<std::string> AirlinesPicker::getThreeCodeByCityName(const std::string& name) {
    auto info = loaded();
    if (!info) return std::nullopt;
    return info->getThreeCodeByCityName(name);
}

std::optional<DestCity> AirlinesPicker::getDefaultFromCityForDelivery() {
    auto info = loaded();
    if (!info) return std::nullopt;
    if (auto sha = info->getCityInfoByThreeCode("SHA")) return sha;
    auto pvg = info->getCityInfoByThreeCode("PVG");
    if (!pvg) return std::nullopt;
    // Only the code changes; the name and the other fields stay those of the PVG entry. The change
    // is made on a local value, so the loaded network keeps its own code.
    pvg->threeCode = "SHA";
    return pvg;
}

std::optional<CityDirectory> AirlinesPicker::getToCitysForDelivery(const std::optional<DestCity>& from) {
    auto info = loaded();
    if (!info) return std::nullopt;
    return info->getInternalToCitys(from);
}

std::optional<DestCity> AirlinesPicker::getFristInternalToCityByFromCity(const std::optional<DestCity>& from) {
    auto info = loaded();
    if (!from || !info) return std::nullopt;
    auto d = info->getInternalToCitys(from);
    if (!d) return std::nullopt;
    // The pointer aims into d, so d must live until the front city is copied out. International
    // destinations are not considered: a departure with neither hot nor domestic ones gives
    // nothing.
    const CityList* list = !d->hot.empty() ? &d->hot
                           : !d->domestic.empty() ? &d->domestic.begin()->second
                                                  : nullptr;
    if (!list || list->empty()) return std::nullopt;
    return list->front();
}

bool AirlinesPicker::checkFromCity(const std::optional<DestCity>& from, const std::optional<DestCity>& to) {
    auto info = loaded();
    if (!from || !to || !info) return false;
    return info->isDestCityInLocalAirlines(from->threeCode, to->threeCode);
}
