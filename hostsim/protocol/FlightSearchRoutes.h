#pragma once
// The flight search on the fake host: the request key pair (one fixed pair, so that a promotion
// link enciphered in advance opens with the pair fetched when it is tapped), the flight query
// with its enciphered fields, the lowest fares of a route, the low-fare calendar, the matching
// of a travel message and the promotion-flight search, all answered from the sample timetable.
// A test can make any request fail in the ways real hosts do, or hold its answer back until
// released, to order replies.
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "hostsim/Reply.h"
#include "hostsim/protocol/HostCipher.h"

namespace hostsim {

class FakeHost;
struct Request;

class FlightSearchHost {
public:
    using KeyPair = std::pair<std::string, std::string>;

    static constexpr const char* kKeyPairPath = "tovane3g/remote/wr/act.wr?action=movieStar";
    static constexpr const char* kFlightsPath = "tovane3g/remote/wr/flightQueryService.wr?action=queryFlights";
    static constexpr const char* kMinPricePath = "tovane3g/wl/s/queryLowestPricesOfSpecSeg.wl";
    static constexpr const char* kCalendarPath =
        "tovane3g/remote/wr/queryFlightCalendar.wr?action=processQueryFlightCalendar_G_500_I_400";
    static constexpr const char* kMatchingPath = "tovane3g/remote/wr/ita.wr?action=processMatchingCommand";
    static constexpr const char* kActivityFlightsPath = "ZOzedevidIruvurir/m/searchFlightsSPRemote/searchFlightsSP";
    // Days of the whole-network calendar (a route asked alone gets a year).
    static constexpr int kNetworkCalendarDays = 30;
    static constexpr int kRouteCalendarDays = 365;

    FlightSearchHost(CipherKeys keys, KeyPair pair);
    ~FlightSearchHost();
    // Lets every held answer go and holds no more.
    void releaseAll();

    const KeyPair& pair() const { return pair_; }
    const HostCipher& cipher() const { return cipher_; }

    // The next request on `path` gets `reply` instead of its answer (one per call, in order).
    void failNext(const std::string& path, Reply reply);
    // Every request on `path` gets `reply` until clearFaults() (a dropped connection must stay
    // dropped when the client's transport sends again on a fresh one).
    void failAlways(const std::string& path, Reply reply);
    void clearFaults();
    // Answers on `path` wait until release() (ten seconds at most).
    void hold(const std::string& path);
    void release(const std::string& path);
    // Every answer on `path` comes this much later (0: at once).
    void setDelay(const std::string& path, double seconds);

    // A promotion link's "value": the query enciphered as the client expects to open it.
    std::string promotionValue(const nlohmann::json& query) const;

    // The answers themselves (from the sample timetable).
    Reply flights(const Request& r) const;
    Reply minPrices(const Request& r) const;
    Reply calendar(const Request& r) const;
    Reply matching(const Request& r) const;
    Reply activityFlights(const Request& r) const;

    // Wraps an answer with the faults, holds and delays asked for its path.
    Reply serve(const std::string& path, const std::function<Reply()>& answer);

private:
    std::string requestKey() const;
    std::string replyKey() const;

    HostCipher cipher_;
    KeyPair pair_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool closing_ = false;
    std::map<std::string, std::deque<Reply>> faults_;
    std::map<std::string, Reply> standing_;
    mutable std::mutex networkMutex_;
    mutable std::map<std::string, Reply> networkCalendars_; // by first day and money: built once
    std::map<std::string, bool> held_;
    std::map<std::string, double> delays_;
};

// The pair the sample host hands out.
FlightSearchHost::KeyPair sampleKeyPair();
// Serves the flight search on `host` (the routes keep the object).
std::shared_ptr<FlightSearchHost> installFlightSearch(FakeHost& host, CipherKeys keys,
                                                      FlightSearchHost::KeyPair pair = sampleKeyPair());

} // namespace hostsim
