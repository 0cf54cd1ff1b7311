/*
 * Keeps an archive of the airline network on disk in step with the version the service announces.
 * synCache compares the stored version with the announced one; downloadAndWrite fetches the reply,
 * parseDataAndSaveInLocalFile turns it into tables and archives them, and the new version is
 * stored after that. The archive lies in the documents folder and the version in the user
 * defaults, both named after the interface language, which is looked up again at each call.
 * Failures of conversion or writing travel as a Result up to downloadAndWrite, which clears the
 * cache and throws.
 */
#include "classes/refdata/route/VersionBaseAirlinesCache.h"

#include <exception>

#include "classes/common/CacheException.h"
#include "classes/common/HttpRequest.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Url.h"
#include "classes/common/Utf8.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "classes/refdata/route/RouteArchive.h"
#include "classes/refdata/route/RouteNetworkBuilder.h"
#include "classes/refdata/route/RoutePaths.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"

namespace {
std::mutex gVersionBaseAirlinesCacheInstanceMutex;
std::shared_ptr<VersionBaseAirlinesCache> gVersionBaseAirlinesCacheInstance;

// A missing key or a value that is not a string gives an empty string instead of a JSON exception.
std::string text(const nlohmann::ordered_json& v, const char* key) {
    auto it = v.find(key);
    return it != v.end() && it->is_string() ? it->get<std::string>() : std::string();
}
} // namespace

std::shared_ptr<VersionBaseAirlinesCache> VersionBaseAirlinesCache::initSingletonInstance() {
    // The lock covers both the test and the creation, so two first callers on different threads
    // get the same instance.
    std::lock_guard lock(gVersionBaseAirlinesCacheInstanceMutex);
    if (!gVersionBaseAirlinesCacheInstance) gVersionBaseAirlinesCacheInstance = std::make_shared<VersionBaseAirlinesCache>();
    return gVersionBaseAirlinesCacheInstance;
}

std::filesystem::path VersionBaseAirlinesCache::archivePath() {
    return foundation::Sandbox::documents() / ("LocalAirlineData_" + InternationalUtil::userLanguage());
}

std::string VersionBaseAirlinesCache::versionKey() {
    const std::string language = InternationalUtil::userLanguage();
    if (language == "zh-Hant") return "Local_Airlines_Version_HK";
    // Simplified Chinese keeps the key earlier releases wrote; English and Japanese, which
    // used to share it, each get their own.
    if (language == "zh-Hans" || language.empty()) return "Local_Airlines_Version";
    return "Local_Airlines_Version_" + language;
}

std::string VersionBaseAirlinesCache::getLocalResourceVersion() {
    std::string v = foundation::UserDefaults::standard().stringForKey(versionKey());
    // A stored null marker is turned into an empty string here, so synCache can test the local
    // version with empty() alone.
    return isNoVersion(v) ? std::string() : v;
}

std::optional<std::string> VersionBaseAirlinesCache::versionFromReply(const std::string& t) {
    static const std::string kKey = "\"version\":";
    const auto key = t.find(kKey);
    const auto end = t.find("\"}");
    if (key == std::string::npos || end == std::string::npos) return std::nullopt;
    // For {"version":"12"} the key is found at 1 and is 10 characters long, so the value starts at
    // 12; the end marker is at 14 and the result is "12". An empty value gives an empty string,
    // which isNoVersion then treats as no version.
    const auto start = key + kKey.size() + 1; // past the value's opening quote
    if (end < start) return std::nullopt;
    return t.substr(start, end - start);
}

std::string VersionBaseAirlinesCache::getServerResourceVersion() {
    const bool hk = InternationalUtil::userLanguage() == "zh-Hant";
    HttpRequest request(Url::appendToTovane3GRootUrl(hk ? routepaths::kVersionHK : routepaths::kVersion));
    auto body = request.doRequest();
    // No body or broken UTF-8 counts as no announced version, so synCache keeps what is on the
    // device; a readable reply without the markers is an error instead.
    if (!body || !isValidUtf8(*body)) return {};
    auto version = versionFromReply(*body);
    if (!version)
        throw CacheException("CacheException", localized("trip_flights_application_03001", "航线文件同步失败！"));
    return *version;
}

bool VersionBaseAirlinesCache::synCache() {
    const std::string local = getLocalResourceVersion();
    const std::string server = getServerResourceVersion();
    if (isNoVersion(server)) return true;
    if (!local.empty() && local == server) {
        // The versions agree but the archive may be unusable. The download then leaves the stored
        // version alone, as it is already the right one.
        if (isLocalAirlineCacheEmpty()) return updateLocalResourceOperate();
        return true;
    }
    if (downloadAndWrite()) {
        auto& defaults = foundation::UserDefaults::standard();
        defaults.setString(server, versionKey());
        defaults.synchronize();
    }
    return true;
}

bool VersionBaseAirlinesCache::updateLocalResourceOperate() {
    downloadAndWrite();
    return true;
}

bool VersionBaseAirlinesCache::downloadAndWrite() {
    HttpRequest request(Url::appendToTovane3GRootUrl(routepaths::kAirlines));
    // A missing body becomes an empty one, which the parser answers with false: the archive and
    // version already on the device stay.
    const std::string body = request.doRequest().value_or(std::string());
    auto written = parseDataAndSaveInLocalFile(archivePath(), body);
    // This tests for a held failure, not for false. A plain false passes through to the caller
    // without clearing anything.
    if (!written) {
        clearCache();
        throw CacheException("CacheException", written.error());
    }
    return *written;
}

Result<bool> VersionBaseAirlinesCache::parseDataAndSaveInLocalFile(const std::filesystem::path& path,
                                                                   const std::string& body) {
    if (path.empty() || body.empty()) return false;
    auto top = RouteNetworkBuilder::topLevel(body);
    if (!top) return false;
    const auto& routes = (*top)[1];
    const auto tables = RouteNetworkBuilder::build((*top)[0], routes);
    // The archive is written after the tables have been built, so a reply that cannot be converted
    // does not overwrite the file; both failures share one message.
    if (!tables ||
        !foundation::KeyedArchiver::archiveRootObject(
            RouteArchive::encode(*tables, text(routes, "name"), text(routes, "enabled")), path))
        return Failure{localized("trip_flights_application_03002", "航线资源更新失败!"), {}};
    return true;
}

bool VersionBaseAirlinesCache::isLocalAirlineCacheEmpty() {
    // With an error code, exists reports a failure as false instead of throwing, so a path that
    // cannot be examined counts as empty.
    std::error_code ec;
    if (!std::filesystem::exists(archivePath(), ec)) return true;
    auto root = foundation::KeyedArchiver::unarchiveObjectWithFile(archivePath());
    if (!root || !root->dictionary() || root->dictionary()->empty()) return true;
    // An archive the reader refuses, or one whose tables hold no city or no route, cannot be
    // loaded either: counted as none, it is downloaded again instead of failing every load
    // until the service announces another version.
    try {
        return RouteArchive::decode(*root).empty();
    } catch (const std::exception&) {
        return true;
    }
}

bool VersionBaseAirlinesCache::clearCache() {
    try {
        // A file that is already gone is no error here. A real failure throws, which skips
        // removing the version and answers false.
        std::filesystem::remove(archivePath());
        auto& defaults = foundation::UserDefaults::standard();
        defaults.removeObject(versionKey());
        defaults.synchronize();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool VersionBaseAirlinesCache::backDoorForSyn() {
    return !AirlinesPicker::initSingletonInstance()->isUnloadinglocalAirlines();
}
