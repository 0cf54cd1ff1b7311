#pragma once
// The health tips on the fake host: the list of tips and one tip's full text by "tipId", in
// the e-business platform's envelope. An unknown id is refused with a description.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace hostsim {

class FakeHost;

inline constexpr const char* kHealthTipListPath = "ZOzedevidIruvurir/m/healthtip/queryAll";
inline constexpr const char* kHealthTipDetailPath = "ZOzedevidIruvurir/m/healthtip/queryDetail";
inline constexpr const char* kHealthTipUnknownText = "该健康提示不存在";

// One tip as the host lists it.
nlohmann::json healthTip(const std::string& id, const std::string& name, const std::string& simpleDes,
                         const std::string& publishDate, const std::string& source, const std::string& content);
// Serves `tips` (an array of healthTip elements) until replaced.
void installHealthTips(FakeHost& host, nlohmann::json tips);

} // namespace hostsim
