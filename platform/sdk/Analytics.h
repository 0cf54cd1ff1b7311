#pragma once
// Stand-in for the usage-analytics service's client library. It keeps what the client reported
// (page views begun and ended, in order) so that tests can read it; nothing leaves the device.
// Safe from any thread.
#include <string>
#include <vector>

namespace sdk {

class Analytics {
public:
    enum class Kind { PageBegin, PageEnd };
    struct Event {
        Kind kind;
        std::string page;
        bool operator==(const Event&) const = default;
    };

    static void beginLogPageView(const std::string& page);
    static void endLogPageView(const std::string& page);

    static std::vector<Event> events();
    static void reset();
};

} // namespace sdk
