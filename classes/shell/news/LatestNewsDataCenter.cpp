/*
 * Forwards a news request to the engine held by the shared instance; the caller's two handlers are
 * moved on to it and nothing is kept here.
 */
#include "classes/shell/news/LatestNewsDataCenter.h"

#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<LatestNewsDataCenter> gLatestNewsDataCenter;
} // namespace

std::shared_ptr<LatestNewsDataCenter> LatestNewsDataCenter::sharedInstance() { return gLatestNewsDataCenter.get(); }

void LatestNewsDataCenter::getLatestNewsData_DataCenter(LatestNewsEngine::Success success, LatestNewsEngine::Error error) {
    sharedInstance()->currentEngine()->getLatestNewsData(std::move(success), std::move(error));
}
