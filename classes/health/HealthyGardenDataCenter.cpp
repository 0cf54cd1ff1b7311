/*
 * Static entry points for the health tips: each fetches the shared data center, takes its engine
 * and hands over the arguments, moving the handlers along. No reply is looked at or kept here.
 */
#include "classes/health/HealthyGardenDataCenter.h"

#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<HealthyGardenDataCenter> gHealthyGardenDataCenter;
} // namespace

std::shared_ptr<HealthyGardenDataCenter> HealthyGardenDataCenter::sharedInstance() {
    return gHealthyGardenDataCenter.get();
}

// The engine belongs to an instance although this method is static, so the call goes through
// sharedInstance(). A data center constructed separately would own another engine, which these
// methods do not use.
void HealthyGardenDataCenter::getHealthyMessage_DataCenter(HealthyGardenEngine::ListSuccess success,
                                                           HealthyGardenEngine::Error error) {
    sharedInstance()->currentEngine()->getHealthyMessage(std::move(success), std::move(error));
}

void HealthyGardenDataCenter::getHealthyMessageDetail(const std::string& tipId,
                                                      HealthyGardenEngine::DetailSuccess success,
                                                      HealthyGardenEngine::Error error) {
    sharedInstance()->currentEngine()->getHealthyMessageDetail(tipId, std::move(success), std::move(error));
}

// Images use the same engine as the tip texts.
void HealthyGardenDataCenter::getImageWithURL_DataCenter(const std::string& url,
                                                         HealthyGardenEngine::ImageSuccess success,
                                                         HealthyGardenEngine::Error error) {
    sharedInstance()->currentEngine()->getImageWithURL(url, std::move(success), std::move(error));
}
