#pragma once
// Sends one opinion to the main service as a form post. Exactly one handler is called, on the
// main thread: success, or the text to show (the host's refusal or the network message).
#include <functional>
#include <memory>
#include <string>

#include "classes/common/BaseEngine.h"
#include "classes/shell/feedback/FeedbackMessage.h"

class FeedbackDataEngine : public BaseEngine {
public:
    static constexpr const char* kPath = "tovane3g/remote/wr/feedback.wr?action=saveOpinion_G_500_I_400";

    void saveFeedBackMessage(const FeedbackMessage& message, std::function<void()> success,
                             std::function<void(const std::string&)> error);
    // The opinion's form fields, blank or "null" texts sent empty (both senders).
    static Params fieldsOf(const FeedbackMessage& message);
};
