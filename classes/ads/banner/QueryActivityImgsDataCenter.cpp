/*
 * Stands between the carousel and its engine. Both static calls go to the shared instance, which
 * makes a fresh engine, keeps it as the current one and starts the request on it. The caller's
 * handlers are wrapped beforehand, so the engine's own call merely queues the outcome.
 */
#include "classes/ads/banner/QueryActivityImgsDataCenter.h"

#include "classes/common/SharedInstance.h"
#include "classes/ads/banner/Activity.h"
#include "classes/ads/banner/QueryActivityImagesEngine.h"
#include "platform/foundation/Dispatch.h"

namespace {
SharedInstance<QueryActivityImgsDataCenter> gQueryActivityImgsDataCenterInstance;

// The caller's handler, one more hop through the main queue.
template <class... Args>
std::function<void(Args...)> onMain(std::function<void(Args...)> handler) {
    // The arguments are captured by value because the references passed in may be gone when the
    // queued block runs. For a listing this copies the vector, while the records in it stay
    // shared.
    return [handler](Args... args) {
        foundation::Dispatch::mainAsync([handler, args...] {
            if (handler) handler(args...);
        });
    };
}
} // namespace

std::shared_ptr<QueryActivityImgsDataCenter> QueryActivityImgsDataCenter::sharedInstance() {
    return gQueryActivityImgsDataCenterInstance.get();
}

std::shared_ptr<QueryActivityImagesEngine> QueryActivityImgsDataCenter::newEngine() {
    // This drops the hold on the earlier engine but does not cancel its request.
    currentEngine_ = std::make_shared<QueryActivityImagesEngine>();
    return currentEngine_;
}

void QueryActivityImgsDataCenter::requestActivityImgsData_DataCenter(
    std::function<void(const ActivityList&)> success, ErrorHandler error) {
    sharedInstance()->newEngine()->queryActivity_Engine(onMain<const ActivityList&>(std::move(success)),
                                                        onMain<const std::string&>(std::move(error)));
}

void QueryActivityImgsDataCenter::downLoadActivityImageByURL_DataCenter(
    const std::string& url, std::function<void(const std::string&)> success, ErrorHandler error) {
    sharedInstance()->newEngine()->downLoadActivityImageByURL(url, onMain<const std::string&>(std::move(success)),
                                                              onMain<const std::string&>(std::move(error)));
}
