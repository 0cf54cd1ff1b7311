#pragma once
// The one way the product engines post to the main service: outside the tag protocol (what an
// order's products are must be the host's answer of the moment), a transport failure's text to
// the error handler, and the finished operation to the reader; or, with reply texts, the reply
// examined and handed on as JSON. Exactly one handler runs, on the main thread.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"
#include "classes/common/ReplyExamination.h"

class ProductRequest {
public:
    using ErrorHandler = std::function<void(const std::string&)>;

    // `read` gets the body ("" when there was none).
    static void post(BaseEngine& engine, const char* path, const BaseEngine::Params& fields,
                     std::function<void(const std::string& body)> read, ErrorHandler error);
    static void postExamined(BaseEngine& engine, const char* path, const BaseEngine::Params& fields,
                             const ReplyTexts& texts, std::function<void(const nlohmann::json&)> success,
                             ErrorHandler error);
};
