#pragma once
// One opinion sent to the airline, with the contacts for its answer.
#include <string>

struct FeedbackMessage {
    std::string content;
    std::string email;
    std::string cellphoneNo;
};
