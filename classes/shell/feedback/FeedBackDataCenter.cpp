/*
 * Passes an opinion from the feedback screen to a newly made engine, which the shared centre holds
 * until the next sending replaces it.
 */
#include "classes/shell/feedback/FeedBackDataCenter.h"

#include "classes/common/SharedInstance.h"
#include "classes/shell/feedback/FeedbackDataEngine.h"

namespace {
SharedInstance<FeedBackDataCenter> gFeedBackDataCenter;
} // namespace

std::shared_ptr<FeedBackDataCenter> FeedBackDataCenter::sharedInstance() { return gFeedBackDataCenter.get(); }

void FeedBackDataCenter::saveFeedBackMessage_DataCenter(const FeedbackMessage& message, std::function<void()> success,
                                                        std::function<void(const std::string&)> error) {
    auto centre = sharedInstance();
    // A second sending replaces this reference, so currentEngine() answers the engine of the
    // latest sending alone.
    centre->currentEngine_ = std::make_shared<FeedbackDataEngine>();
    centre->currentEngine_->saveFeedBackMessage(message, std::move(success), std::move(error));
}
