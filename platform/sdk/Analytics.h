#pragma once
// Stand-in for the usage-analytics service's client library. It keeps what the client reported
// (page views begun and ended, custom events, in order) so that tests can read it; nothing leaves
// the device.
// Safe from any thread.
#include <map>
#include <string>
#include <vector>

namespace sdk {

class Analytics {
public:
    enum class Kind { PageBegin, PageEnd, Custom, TimedBegin, TimedEnd };
    struct Event {
        Kind kind;
        std::string page; // the page, or the custom event's name
        std::map<std::string, std::string> properties = {};
        bool operator==(const Event&) const = default;
    };

    static void beginLogPageView(const std::string& page);
    static void endLogPageView(const std::string& page);
    static void event(const std::string& name, const std::map<std::string, std::string>& properties);

    // A timed event: its time runs from begin to end of the same name.
    static void beginEvent(const std::string& name);
    static void endEvent(const std::string& name);

    static std::vector<Event> events();
    static void reset();
};

} // namespace sdk
