#pragma once
// Stand-in for the start-up side of the first usage-analytics library (page views are in
// Analytics): the application key it was started with and the session settings. Records only;
// safe from any thread.
#include <string>
#include <vector>

namespace sdk {

class AnalyticsStartup {
public:
    struct Config {
        std::vector<std::string> starts; // each start: the key, then " " and the minimum version when given
        int reportStrategy = -1;
        int visitTimeout = -1;
        std::string channel;
        std::string appVersion;
    };

    static void startWithAppkey(const std::string& appKey);
    static void startWithAppkey(const std::string& appKey, const std::string& minVersion);
    static void setReportStrategy(int strategy);
    static void setVisitTimeout(int seconds);
    static void setChannel(const std::string& channel);
    static void setCustomAppVersion(const std::string& version);

    static Config config();
    static void reset();
};

} // namespace sdk
