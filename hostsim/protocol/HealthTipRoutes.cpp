/*
 * Serves a given set of health tips, whole on the list route and one at a time on the detail
 * route.
 */
#include "hostsim/protocol/HealthTipRoutes.h"

#include "hostsim/FakeHost.h"

namespace hostsim {

nlohmann::json healthTip(const std::string& id, const std::string& name, const std::string& simpleDes,
                         const std::string& publishDate, const std::string& source, const std::string& content) {
    return {{"tipId", id},         {"tipName", name},  {"tipContent", content}, {"simpleDes", simpleDes},
            {"publishDate", publishDate}, {"tipType", "1"}, {"tipSource", source}};
}

void installHealthTips(FakeHost& host, nlohmann::json tips) {
    // Both handlers share this one constant copy, which lives as long as they do, so the list and
    // the details cannot disagree.
    auto shared = std::make_shared<const nlohmann::json>(std::move(tips));
    host.route(kHealthTipListPath, [shared](const Request&) {
        return Reply::json({{"ifSuccess", "Y"}, {"healthTipList", *shared}});
    });
    host.route(kHealthTipDetailPath, [shared](const Request& r) {
        // Elements that are no objects are skipped, since value() would throw on them. With a
        // repeated id the first tip wins.
        const std::string id = r.field("tipId");
        for (const auto& tip : *shared)
            if (tip.is_object() && tip.value("tipId", "") == id)
                return Reply::json({{"ifSuccess", "Y"}, {"healthDetail", tip}});
        return Reply::json({{"ifSuccess", "N"}, {"description", kHealthTipUnknownText}});
    });
}

} // namespace hostsim
