/*
 * Sends an account request and sorts its outcome into one of two handlers, using reply texts that
 * accountReplyTexts can prepare.
 */
#include "classes/account/AccountRequest.h"

#include "classes/common/RequestResult.h"

void sendAccountRequest(BaseEngine& engine, const BaseEngine::OperationPtr& op, const ReplyTexts& texts,
                        AccountReplyHandler onReply, AccountTextHandler error) {
    op->withoutTags();
    op->addCompletionHandler(
        [texts, onReply, error](const BaseEngine::OperationPtr& done) {
            auto reply = examineReply(*done, texts);
            if (!reply) {
                // Either handler may be empty, and calling an empty std::function throws, hence
                // the tests.
                if (error) error(reply.error());
                return;
            }
            if (onReply) onReply(*reply);
        },
        [error](const BaseEngine::OperationPtr&, const net::NetError&) {
            if (error) error(RequestResult::networkMessage());
        });
    engine.enqueueOperation(op, true);
}

ReplyTexts accountReplyTexts(const std::string& statusKey, const std::string& messageKey,
                             const std::string& unusable) {
    // Starts from the standard texts and overrides only what differs here. A missing body, bad
    // JSON and a non-object all share the one text in unusable.
    ReplyTexts texts = ReplyTexts::standard();
    texts.statusKey = statusKey;
    texts.messageKeys = {messageKey};
    texts.refusalTextAsIs = true;
    texts.emptyIsNotObject = true;
    texts.noBody = texts.notJson = texts.notObject = unusable;
    return texts;
}
