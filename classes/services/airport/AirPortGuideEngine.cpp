/*
 * Sends one request and sorts its outcome into two handlers: `reply` gets the examined JSON,
 * `error` gets a text to show. Either handler may be empty, in which case that outcome is dropped.
 */
#include "classes/services/airport/AirPortGuideEngine.h"

#include "classes/common/ReplyExamination.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"

namespace {
// These services say it in one wording, whatever the interface language.
constexpr const char* kGuideNetworkText = "网络连接异常,请稍后再试!";
} // namespace

void AirPortGuideEngine::post(const std::string& path, const Params& fields,
                              std::function<void(const nlohmann::json&)> reply, TextHandler error) {
    // The caller's fields are const, so the converted values go into a copy.
    Params sent;
    for (const auto& [key, value] : fields) sent[key] = StringUtil::convertEmpty(value);
    auto op = clearOperationWithURLString(Url::appendToEBusiness3gRootUrl(path), sent);
    op->addCompletionHandler(
        [reply, error](const OperationPtr& done) {
            ReplyTexts texts;
            // One text serves all three kinds of unreadable body.
            texts.noBody = texts.notJson = texts.notObject = kGuideNetworkText;
            texts.statusKey = "ifSuccess";
            texts.messageKeys = {"description"};
            texts.refusalTextAsIs = true;
            auto examined = examineReply(*done, texts);
            // A refusal and an unreadable body both end here; only the text differs.
            if (!examined) {
                if (error) error(examined.error());
                return;
            }
            if (reply) reply(*examined);
        },
        [error](const OperationPtr&, const net::NetError&) {
            if (error) error(kGuideNetworkText);
        });
    // Queued only after the handlers are attached, so the outcome cannot arrive before there is
    // something to receive it.
    enqueueOperation(op, true);
}
