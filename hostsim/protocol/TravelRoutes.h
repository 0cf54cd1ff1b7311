#pragma once
// The travel tips of the e-business platform: the list of tips and one tip's text, answered
// with "Etag: 200" so that nothing is cached. The state holds the tips and the failure knobs a
// test turns (an empty or unreadable body, a refusal with or without description, the list as
// an object, a delay); the demo installs two sample tips.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hostsim {

class FakeHost;

inline constexpr const char* kTipListPath = "ZOzedevidIruvurir/m/tipSchedule/query?";
inline constexpr const char* kTipShowPath = "ZOzedevidIruvurir/m/tipSchedule/show?";

struct TravelTip {
    std::string tipId;
    std::string tipName;
    nlohmann::json tipContent; // a text, "", "  ", "null" or null
};

enum class TipAnswer { Normal, EmptyBody, NonJson, EmptyObject, RefusedWithDescription, Refused, ListAsObject };

struct TravelTipsState {
    std::mutex mutex;
    std::vector<TravelTip> tips;
    TipAnswer listAnswer = TipAnswer::Normal;
    TipAnswer showAnswer = TipAnswer::Normal;
    std::string description = "旅行贴士暂不可用";
    double showDelay = 0; // seconds before a tip's text is answered
};

std::shared_ptr<TravelTipsState> installTravelTips(FakeHost& host, std::vector<TravelTip> tips);

} // namespace hostsim
