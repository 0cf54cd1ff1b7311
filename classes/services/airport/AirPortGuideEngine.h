#pragma once
// What the facility and shop engines share: a POST to the e-business platform with the
// user-less base fields (every value through StringUtil::convertEmpty), forced past stored
// replies, read as the platform's envelope ("ifSuccess" "Y", else "description"). Any body
// that cannot be read, and any transport failure, is the network message in its Chinese wording,
// the same in every language.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"
#include "classes/common/Result.h"

class AirPortGuideEngine : public BaseEngine {
public:
    using TextHandler = std::function<void(const std::string&)>;

protected:
    // `read` builds the success value from the reply, or fails with the text to show.
    void post(const std::string& path, const Params& fields, std::function<void(const nlohmann::json&)> reply,
              TextHandler error);
};
