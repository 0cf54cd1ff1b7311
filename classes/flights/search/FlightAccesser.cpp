#include "classes/flights/search/FlightAccesser.h"

#include "classes/common/CacheException.h"
#include "classes/common/HttpRequest.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Url.h"
#include "classes/refdata/route/RoutePaths.h"

std::string FlightAccesser::queryAirlinesData() {
    try {
        HttpRequest request(Url::appendToTovane3GRootUrl(routepaths::kAirlines));
        auto body = request.doRequest();
        return body.value_or(std::string());
    } catch (const std::exception&) {
        throw CacheException("CacheException", localized("trip_flights_application_03002", "航线资源更新失败!"));
    }
}
