/*
 * Turns an opinion into form fields, posts them to the main service and sorts the outcome into
 * success or a text to show. A reply that arrives is examined first, and a refusal found there
 * takes the same path out as a network error.
 */
#include "classes/shell/feedback/FeedbackDataEngine.h"

#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"

FeedbackDataEngine::Params FeedbackDataEngine::fieldsOf(const FeedbackMessage& message) {
    return {{"content", StringUtil::convertEmpty(message.content)},
            {"email", StringUtil::convertEmpty(message.email)},
            {"cellphoneNo", StringUtil::convertEmpty(message.cellphoneNo)}};
}

void FeedbackDataEngine::saveFeedBackMessage(const FeedbackMessage& message, std::function<void()> success,
                                             std::function<void(const std::string&)> error) {
    // Lets the caller leave out the error handler: an empty one is skipped here, so both
    // completion paths can call this without a check.
    auto fail = [error](const std::string& text) {
        if (error) error(text);
    };
    auto op = operationWithURLString(Url::appendToTovane3GRootUrl(kPath), fieldsOf(message));
    // The handlers are attached before the operation is queued, so the outcome cannot arrive ahead
    // of them.
    op->addCompletionHandler(
        [success, fail](const OperationPtr& done) {
            ReplyTexts texts = ReplyTexts::standard();
            texts.refusalTextAsIs = true;
            const auto reply = examineReply(*done, texts);
            if (!reply) return fail(reply.error());
            if (success) success();
        },
        [fail](const OperationPtr&, const net::NetError&) { fail(RequestResult::networkMessage()); });
    enqueueOperation(op, true);
}
