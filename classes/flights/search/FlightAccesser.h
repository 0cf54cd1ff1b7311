#pragma once
// The blocking route-network download of the flight search's older accessor (only the part
// the route network uses). Call from a background thread.
#include <string>

class FlightAccesser {
public:
    // The reply body of "flightQueryService.wr?action=getAirlines". Any failure is raised as
    // CacheException "CacheException" with "航线资源更新失败!".
    std::string queryAirlinesData();
};
