#pragma once
// The application shell's services on the fake host: the latest announcements, the cloud
// command of the version check and the feedback form. Each answers from what it is given, so
// a test or the demo decides the content; the feedback route refuses an opinion without
// contacts the way the real host does, with its own description.
#include <string>

#include <nlohmann/json.hpp>

namespace hostsim {

class FakeHost;

inline constexpr const char* kLatestNewsPath = "tovane3g/remote/wr/processSearchHotSale.wr?action=queryNewsOutputJosn";
inline constexpr const char* kCloudCommandPath = "tovane3g/remote/cloud.do?method=getCloudCommand";
inline constexpr const char* kFeedbackPath = "tovane3g/remote/wr/feedback.wr?action=saveOpinion_G_500_I_400";
inline constexpr const char* kFeedbackRefusal = "请填写您的联系方式";

// One announcement as the host sends it.
nlohmann::json newsItem(const nlohmann::json& id, const std::string& title, const std::string& deployTime,
                        const std::string& news);
// "list" holds the announcements.
void installLatestNews(FakeHost& host, const nlohmann::json& list);
// The cloud command as it is sent (flags as texts); an empty object asks for nothing.
void installCloudCommand(FakeHost& host, const nlohmann::json& command);
// "Y" for an opinion with a telephone number or an e-mail address; else "N" with a description.
void installFeedback(FakeHost& host);

} // namespace hostsim
