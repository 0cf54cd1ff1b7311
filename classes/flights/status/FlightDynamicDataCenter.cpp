/*
 * Forwards the flight-status requests to one shared engine and keeps the followed-flight string in
 * a text file. The batch query joins the two: it reads the string and sends it as the request's
 * flight numbers. Reading is bounded and tidied while saving stores the text as given, so the
 * limit of five is applied when the string is read.
 */
#include "classes/flights/status/FlightDynamicDataCenter.h"

#include "classes/common/CacheUtil.h"
#include "classes/common/SharedInstance.h"
#include "classes/web/PageLinkKeys.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"

namespace {
SharedInstance<FlightDynamicDataCenter> dynamicCenterHolder;
// The static operations reach the engine through this helper, so they share the one held by the
// shared instance. The returned pointer also keeps the engine alive during the call.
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
        // The handlers move into the closure because this call returns before it runs. It is
        // mutable so that they can be moved out again, and the repeated call then passes the
        // thread check.
        foundation::Dispatch::mainAsync([success = std::move(success), error = std::move(error)]() mutable {
            getAttentFlights_DataCenter(std::move(success), std::move(error));
        });
        // Without this return the calling thread would go on with handlers that have already been
        // moved away.
        return;
    }
    const std::string followed = attentFlightString();
    if (followed.empty()) {
        if (error) error(std::string());
        return;
    }
    // The string goes out with its separators, for example "CA123|MU456|".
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
    // No more than five flights can be followed: a file grown beyond them (damaged) is read only
    // as far as five numbers of any likely length reach, and only its first five are taken.
    constexpr std::size_t kMaxNumberLength = 32;
    // Each number is allowed 32 characters and its "|", so the reach is 5 * 33 = 165.
    constexpr std::size_t kReach = kMaxAttentFlights * (kMaxNumberLength + 1);
    const auto stored = CacheUtil::selectTextPrefix(kAttentFile, kReach, false);
    if (!stored) return {};
    // A text of exactly 165 may have been cut, so its last part is dropped. If the text happens to
    // end in "|", that part is the empty one after the separator and no number is lost. A shorter
    // text was read whole and keeps its last part.
    auto parts = attentParts(*stored);
    // A number cut by the bound is no number.
    if (stored->size() == kReach && !parts.empty()) parts.pop_back();
    std::string followed;
    std::size_t taken = 0;
    for (const auto& part : parts) {
        // Empty parts are skipped without counting towards the five, so "CA123||MU456" becomes
        // "CA123|MU456|". Repeated numbers are kept and each counts.
        if (part.empty() || taken == kMaxAttentFlights) continue;
        followed += part + "|";
        ++taken;
    }
    return followed;
}

bool FlightDynamicDataCenter::saveAttentFlightString(const std::string& text) {
    // The text is written under the name that attentFlightString reads, with no check of its form
    // or of how many numbers it holds.
    return CacheUtil::saveData(CacheObject(foundation::Value(text)), kAttentFile, CacheUtil::kText, false);
}

std::vector<std::string> FlightDynamicDataCenter::attentParts(const std::string& text) {
    return PageLinkKeys::splitUrl(text, "|");
}
