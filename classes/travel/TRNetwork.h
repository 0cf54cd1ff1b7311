#pragma once
// The two travel-tip requests on the e-business platform, with the user-less base fields, the
// destination or tip id and "etag" "10". A reply without body, or one that is not a non-empty
// JSON object, goes to the error handler with its text; the object goes to the success handler.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"

class TRNetwork : public BaseEngine {
public:
    using Success = std::function<void(const nlohmann::json&)>;
    using Failure = std::function<void(const std::string&)>;
    static constexpr const char* kListPath = "ZOzedevidIruvurir/m/tipSchedule/query?";
    static constexpr const char* kContentPath = "ZOzedevidIruvurir/m/tipSchedule/show?";

    void getTravelPromptList(const std::string& destCity, Success success, Failure errorHandler);
    void getTravelPromptContent(const std::string& tipId, Success success, Failure errorHandler);

private:
    void request(const std::string& path, BaseEngine::Params fields, Success success, Failure errorHandler);
};
