#pragma once
// The feedback screen's way to the host: each sending gets an engine of its own.
#include <functional>
#include <memory>
#include <string>

#include "classes/shell/feedback/FeedbackMessage.h"

class FeedbackDataEngine;

class FeedBackDataCenter {
public:
    static std::shared_ptr<FeedBackDataCenter> sharedInstance();

    static void saveFeedBackMessage_DataCenter(const FeedbackMessage& message, std::function<void()> success,
                                               std::function<void(const std::string&)> error);

    std::shared_ptr<FeedbackDataEngine> currentEngine() const { return currentEngine_; }

private:
    std::shared_ptr<FeedbackDataEngine> currentEngine_;
};
