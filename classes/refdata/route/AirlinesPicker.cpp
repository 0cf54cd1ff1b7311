/*
 * Downloads or loads the route network and publishes it as a shared snapshot. A load builds its
 * tables first and calls setAirlines last, so readers see either the old network or the complete
 * new one. needsLoad ties the snapshot to the interface language, and the first-city queries take
 * their own pointer before reading. The mutex guards only the snapshot pointer and the language
 * value, and is not held during network or file work.
 */
#include "classes/refdata/route/AirlinesPicker.h"

#include <exception>

#include "classes/common/CacheException.h"
#include "classes/common/HttpRequest.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/NamedException.h"
#include "classes/common/RemoteAccessException.h"
#include "classes/common/SharedInstance.h"
#include "classes/common/Url.h"
#include "classes/refdata/route/LocalAirlinesPicker.h"
#include "classes/refdata/route/RouteNetworkBuilder.h"
#include "classes/refdata/route/RoutePaths.h"
#include "classes/refdata/route/VersionBaseAirlinesCache.h"

namespace {
SharedInstance<AirlinesPicker> gAirlinesPickerInstance;

NamedException parseFailure() {
    return NamedException("", localized("trip_flights_infrastructure_01001", "解析失败"));
}
} // namespace

std::string AirlinesPicker::queryAirlinesData() {
    try {
        HttpRequest request(Url::appendToTovane3GRootUrl(routepaths::kAirlines), HttpRequest::kTimeout, "POST",
                            HttpRequest::Params{});
        // A reply without a body becomes an empty string, which requestAirlineData treats as
        // nothing to load.
        return request.doRequest().value_or(std::string());
    } catch (const std::exception&) {
        throw CacheException("CacheException", localized("trip_flights_application_03002", "航线资源更新失败!"));
    }
}

std::shared_ptr<AirlinesPicker> AirlinesPicker::initSingletonInstance() {
    return gAirlinesPickerInstance.get();
}

// This check changes state. After a switch from Chinese to English, the first call stores the new
// language, drops the network and returns true; later calls still return true until a non-empty
// network is set.
bool AirlinesPicker::needsLoad() {
    const std::string language = InternationalUtil::userLanguage();
    std::lock_guard lock(mutex_);
    if (!languageValue_ || *languageValue_ != language) {
        languageValue_ = language;
        airlines_.reset();
        return true;
    }
    return !airlines_ || airlines_->isEmpty();
}

bool AirlinesPicker::isMemoryDataEmpty() { return needsLoad(); }
bool AirlinesPicker::isUnloadinglocalAirlines() { return needsLoad(); }

void AirlinesPicker::requestAirlineData() {
    std::string body = queryAirlinesData();
    if (!body.empty()) parseDataForAirline(body);
}

void AirlinesPicker::parseDataForAirline(const std::optional<std::string>& body) {
    if (!body || body->empty()) return;
    bool malformed = false;
    auto top = RouteNetworkBuilder::topLevel(*body, &malformed);
    if (malformed) throw parseFailure();
    // Input that is not malformed but yields no top level is ignored and the current network
    // stays. Only malformed input or a failed build raises the parse failure.
    if (!top) return;
    auto tables = RouteNetworkBuilder::build((*top)[0], (*top)[1]);
    if (!tables) throw parseFailure();
    setAirlines(std::make_shared<const AirlinesInfo>(std::move(*tables)));
}

void AirlinesPicker::synCacheAndGetAirlines() {
    // Must finish before the loader reads the archive. It stands outside the try block, so its
    // exceptions reach the caller unchanged instead of becoming a RemoteAccessException.
    VersionBaseAirlinesCache::initSingletonInstance()->synCache();
    try {
        auto loader = LocalAirlinesPicker::initSingletonInstance();
        loader->initLocalCityAndAirlinesInfo();
        auto tables = loader->tables();
        // When the loader has no tables, an empty network replaces the current one, and needsLoad
        // then keeps asking for a load.
        setAirlines(std::make_shared<const AirlinesInfo>(tables ? *tables : AirlinesTables{}));
    } catch (const std::exception&) {
        throw RemoteAccessException("RemoteAccessException",
                                    localized("trip_flights_application_02001", "航线资源加载失败!"));
    }
}

std::optional<DestCity> AirlinesPicker::getFristFromCity() const {
    // The local pointer keeps this snapshot alive for the whole query, even if another thread
    // swaps the network meanwhile.
    auto info = airlines();
    if (!info) return std::nullopt;
    return firstCityOf(info->getFromCitysWithLC());
}

std::optional<DestCity> AirlinesPicker::getFristToCityByFromCity(const std::optional<DestCity>& from) const {
    auto info = airlines();
    if (!from || !info) return std::nullopt;
    return firstCityOf(info->getToCitysWithLC(from));
}

std::optional<DestCity> AirlinesPicker::firstCityOf(const std::optional<CityDirectory>& d) {
    if (!d || d->empty()) return std::nullopt;
    const CityList* list = nullptr;
    // The first non-empty group decides. With no hot cities, the first domestic section is used,
    // and if that section's list is empty the result is nothing; later sections are not tried.
    if (!d->hot.empty()) list = &d->hot;
    else if (!d->domestic.empty()) list = &d->domestic.begin()->second;
    else list = &d->international.begin()->second;
    if (list->empty()) return std::nullopt;
    return list->front();
}

std::shared_ptr<const AirlinesInfo> AirlinesPicker::airlines() const {
    std::lock_guard lock(mutex_);
    return airlines_;
}

void AirlinesPicker::setAirlines(std::shared_ptr<const AirlinesInfo> info) {
    std::lock_guard lock(mutex_);
    airlines_ = std::move(info);
}

std::optional<std::string> AirlinesPicker::languageValue() const {
    std::lock_guard lock(mutex_);
    return languageValue_;
}

// Clearing the value makes the next load check act as if the language had changed, which drops the
// current network.
void AirlinesPicker::setLanguageValue(std::optional<std::string> language) {
    std::lock_guard lock(mutex_);
    languageValue_ = std::move(language);
}
