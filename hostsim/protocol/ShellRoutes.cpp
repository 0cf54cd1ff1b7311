#include "hostsim/protocol/ShellRoutes.h"

#include "hostsim/FakeHost.h"

namespace hostsim {

nlohmann::json newsItem(const nlohmann::json& id, const std::string& title, const std::string& deployTime,
                        const std::string& news) {
    return {{"id", id}, {"title", title}, {"deployTime", deployTime}, {"news", news}, {"status", "1"}};
}

void installLatestNews(FakeHost& host, const nlohmann::json& list) {
    host.route(kLatestNewsPath, [list](const Request&) { return Reply::json({{"list", list}}); });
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
