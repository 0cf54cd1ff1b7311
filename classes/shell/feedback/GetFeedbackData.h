#pragma once
// The blocking twin of the feedback sending, for a caller on a background thread: the same
// request with its fields in the query, answering the reply's dictionary. A failed request
// raises as HttpRequest does.
#include <nlohmann/json.hpp>

#include "classes/shell/feedback/FeedbackMessage.h"

class GetFeedbackData {
public:
    // An empty dictionary when the reply is none or not a JSON object.
    nlohmann::json saveFeedBackMessage(const FeedbackMessage& message);
};
