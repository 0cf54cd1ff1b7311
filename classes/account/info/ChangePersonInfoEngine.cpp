/*
 * Posts the form's fields, examines the reply and, when it is accepted, copies the same form
 * values into the shared User.
 */
#include "classes/account/info/ChangePersonInfoEngine.h"

#include "classes/account/User.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestResult.h"
#include "classes/common/Url.h"

void ChangePersonInfoEngine::changPersonInfo(const ChangInfoArguments& args,
                                             std::function<void(const nlohmann::json&)> success,
                                             std::function<void(const std::string&)> error) {
    auto op = operationWithURLString(Url::appendToTovane3GRootUrl(ChangInfoArguments::kPath), args.fields());
    op->withoutTags(); // the traveller's names, document and contact details
    op->addCompletionHandler(
        [args, success, error](const OperationPtr& done) {
            ReplyTexts texts = ReplyTexts::standard();
            texts.emptyIsNotObject = true;
            // A refusal shows the host's "statusDescription" only, empty when it sends none: the
            // network did not fail.
            texts.refusalTextAsIs = true;
            auto reply = examineReply(*done, texts);
            if (!reply) {
                // Returning here keeps a refused or unreadable reply from reaching applyTo below.
                if (error) error(reply.error());
                return;
            }
            // The success handler runs before User is updated, so a handler that reads User still
            // sees the former values and should use the reply or the form.
            if (success) success(*reply);
            args.applyTo(*User::sharedInstance());
        },
        [error](const OperationPtr&, const net::NetError&) {
            if (error) error(RequestResult::networkMessage());
        });
    enqueueOperation(op, true);
}
