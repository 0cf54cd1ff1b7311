/*
 * Binds three answers to paths of the fake host. The news and command handlers keep their own copy
 * of the JSON they are given, so changing the caller's object later does not alter what is served.
 */
#include "hostsim/protocol/ShellRoutes.h"

#include "hostsim/FakeHost.h"
#include "hostsim/sample/SampleLocale.h"

namespace hostsim {

nlohmann::json newsItem(const nlohmann::json& id, const std::string& title, const std::string& deployTime,
                        const std::string& news) {
    return {{"id", id}, {"title", title}, {"deployTime", deployTime}, {"news", news}, {"status", "1"}};
}

void installLatestNews(FakeHost& host, const nlohmann::json& list) {
    host.route(kLatestNewsPath, [list](const Request& r) {
        // The announcements in the request's language where the host has them written so.
        nlohmann::json spoken = list;
        // Works on a copy made for this request, so one reader's language does not carry over to
        // the next. An entry whose title or news is absent or not a string passes through
        // unchanged.
        for (auto& item : spoken)
            for (const char* key : {"title", "news"})
                if (item.contains(key) && item[key].is_string()) item[key] = hostText(r, item[key].get<std::string>());
        return Reply::json({{"list", std::move(spoken)}});
    });
}

void installCloudCommand(FakeHost& host, const nlohmann::json& command) {
    host.route(kCloudCommandPath, [command](const Request&) { return Reply::json(command); });
}

void installFeedback(FakeHost& host) {
    host.route(kFeedbackPath, [](const Request& r) {
        if (r.field("cellphoneNo").empty() && r.field("email").empty())
            return Reply::json({{"statusCode", "N"}, {"statusDescription", kFeedbackRefusal}});
        return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}});
    });
}

} // namespace hostsim
