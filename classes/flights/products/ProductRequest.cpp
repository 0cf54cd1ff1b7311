/*
 * Posts a request and hands its body to a reader. `postExamined` is built on `post`: its reader
 * examines the body, so a refused reply and a failed transport reach the same error handler.
 */
#include "classes/flights/products/ProductRequest.h"

void ProductRequest::post(BaseEngine& engine, const char* path, const BaseEngine::Params& fields,
                          std::function<void(const std::string& body)> read, ErrorHandler error) {
    engine.requestUntagged(
        path, fields,
        [read](const BaseEngine::OperationPtr& done) {
            const std::string* body = done->responseBody();
            if (read) read(body ? *body : std::string());
        },
        error);
}

void ProductRequest::postExamined(BaseEngine& engine, const char* path, const BaseEngine::Params& fields,
                                  const ReplyTexts& texts, std::function<void(const nlohmann::json&)> success,
                                  ErrorHandler error) {
    post(
        engine, path, fields,
        [texts, success, error](const std::string& body) {
            auto reply = examineBody(body, texts);
            if (!reply) {
                if (error) error(reply.error());
                return;
            }
            if (success) success(*reply);
        },
        error);
}
