#include "classes/flights/status/FlightDynamicDataCenter.h"

#include "classes/common/CacheUtil.h"
#include "classes/common/SharedInstance.h"
#include "classes/shell/web/PageLinkKeys.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"

namespace {
SharedInstance<FlightDynamicDataCenter> dynamicCenterHolder;
std::shared_ptr<FlightDynamicEngine> engine() { return FlightDynamicDataCenter::sharedInstance()->currentEngine(); }
} // namespace

FlightDynamicDataCenter::FlightDynamicDataCenter() : currentEngine_(std::make_shared<FlightDynamicEngine>()) {}

std::shared_ptr<FlightDynamicDataCenter> FlightDynamicDataCenter::sharedInstance() { return dynamicCenterHolder.get(); }

void FlightDynamicDataCenter::getFlightDynamic_DataCenter(
    const Params& fields, std::function<void(FlightDynamicEngine::StatusResult)> success, ErrorHandler error) {
    engine()->getFlightDynamic(fields, std::move(success), std::move(error));
}

void FlightDynamicDataCenter::getAttentFlights_DataCenter(std::function<void(Records)> success, ErrorHandler error) {
    // A refresh started off the main thread reads and sends from the main loop, where every
    // screen and handler lives.
    if (!foundation::RunLoop::isMainThread()) {
        foundation::Dispatch::mainAsync([success = std::move(success), error = std::move(error)]() mutable {
            getAttentFlights_DataCenter(std::move(success), std::move(error));
        });
        return;
    }
    const std::string followed = attentFlightString();
    if (followed.empty()) {
        if (error) error(std::string());
        return;
    }
    engine()->getAttentFlights({{"flightNo", followed}}, std::move(success), std::move(error));
}

void FlightDynamicDataCenter::getAirlinesCitys_DataCenter(std::function<void(std::optional<nlohmann::json>)> success,
                                                          ErrorHandler error) {
    engine()->getAirlinesCitys(std::move(success), std::move(error));
}

void FlightDynamicDataCenter::getAderUrls_DataCenter(const Params& fields, std::function<void(nlohmann::json)> success,
                                                     ErrorHandler error) {
    engine()->getAderUrls(fields, std::move(success), std::move(error));
}

void FlightDynamicDataCenter::getImageWithURL_DataCenter(const std::string& url,
                                                         std::function<void(foundation::Image)> success,
                                                         ErrorHandler error) {
    engine()->getImageWithURL(url, std::move(success), std::move(error));
}

std::string FlightDynamicDataCenter::attentFlightString() {
    auto stored = CacheUtil::selectData(kAttentFile, CacheUtil::kText, false);
    if (!stored || !stored->value() || !stored->value()->text()) return {};
    return *stored->value()->text();
}

void FlightDynamicDataCenter::saveAttentFlightString(const std::string& text) {
    CacheUtil::saveData(CacheObject(foundation::Value(text)), kAttentFile, CacheUtil::kText, false);
}

std::vector<std::string> FlightDynamicDataCenter::attentParts(const std::string& text) {
    return PageLinkKeys::splitUrl(text, "|");
}
