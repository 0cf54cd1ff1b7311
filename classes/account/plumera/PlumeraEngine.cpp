/*
 * Turns either form into one common Application, gets a key for it and posts it; the SMS code
 * request needs no key and goes straight to post. sendApplication fetches the key texts,
 * startSendApplication cuts the key, seals the fields and builds the operation, and post attaches
 * the handlers and queues it. The startSend entry points join after the fetch, for a caller that
 * already holds the key texts.
 */
#include "classes/account/plumera/PlumeraEngine.h"

#include "classes/account/User.h"
#include "classes/common/GetOrderSecretRequest.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestKeyPair.h"
#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"
#include "platform/foundation/Values.h"

using nlohmann::json;

std::optional<std::string> PlumeraEngine::fieldKey(const std::string& firstKeyText) {
    return RequestKeyPair::shorten(firstKeyText);
}

PlumeraEngine::Application PlumeraEngine::fromAskFor(const PlumeraAskFor& ask) {
    return {ask.phoneNo, ask.validateCode, ask.cardType, ask.cardNo,
            StringUtil::convertEmpty(User::sharedInstance()->email()), ask.familyName, ask.personalName};
}

// The initializers here and in fromAskFor follow the declaration order of Application, so a field
// added or moved there has to be moved in both. The empty braces leave the e-mail and personal
// name as empty strings.
PlumeraEngine::Application PlumeraEngine::fromRegisterForm(const RegisterArguments& form) {
    return {form.txtPhone, form.txtVerifyCode, form.cardTypeId, form.cardNo, {}, form.txtName, {}};
}

// The code, the card type and the two fixed values go as they are. An empty e-mail or personal
// name still passes through seal, so its field stays in the request.
BaseEngine::Params PlumeraEngine::applicationFields(const Application& a, const std::string& key) {
    auto seal = [&](const std::string& v) { return StringUtil::stringkCCEncrypt(v, key, 0); };
    return {{"phoneNo", seal(a.phoneNo)},
            {"validateCode", a.validateCode},
            {"cardType", a.cardType},
            {"cardNo", seal(a.cardNo)},
            {"email", seal(a.email)},
            {"applyType", "0"},
            {"familyName", seal(a.familyName)},
            {"personalName", seal(a.personalName)},
            {"origin", "5"}};
}

void PlumeraEngine::post(const OperationPtr& op, FinishBlock finish) {
    op->addCompletionHandler(
        [finish](const OperationPtr& done) {
            if (!finish) return;
            const std::string* body = done->responseBody();
            // A missing body and an empty one end alike, so parseReplyBody is given at least one
            // character.
            if (!body || body->empty()) return finish(RequestResult::failure(RequestResult::emptyReplyText()));
            auto parsed = parseReplyBody(*body);
            // A body that is no JSON carries nothing to decide on: the same as no body.
            if (!parsed) return finish(RequestResult::failure(RequestResult::emptyReplyText()));
            // Success means only that the body parsed. The host's own verdict inside it is not
            // looked at here, so the caller has to read it.
            finish(RequestResult::success(std::move(*parsed)));
        },
        [finish](const OperationPtr&, const net::NetError& e) {
            if (finish) finish(RequestResult::failure(e.domain));
        });
    enqueueOperation(op, true);
}

void PlumeraEngine::getSmsCodeForPlumera(const std::string& phoneNo, FinishBlock finish) {
    post(operationWithURLString(Url::appendToTovane3GRootUrl(kSmsCodePath), {{"phoneNo", phoneNo}, {"flag", "6"}}),
         std::move(finish));
}

void PlumeraEngine::sendPlumeraRequest(const PlumeraAskFor& ask, FinishBlock finish) {
    sendApplication(fromAskFor(ask), std::move(finish));
}

void PlumeraEngine::startSendPlumeraRequest(const PlumeraAskFor& ask, const std::vector<std::string>& secret,
                                            FinishBlock finish) {
    startSendApplication(fromAskFor(ask), secret, std::move(finish));
}

void PlumeraEngine::sendPlumeraRegisterRequest(const RegisterArguments& form, FinishBlock finish) {
    sendApplication(fromRegisterForm(form), std::move(finish));
}

void PlumeraEngine::startSendPlumeraRegisterRequest(const RegisterArguments& form, const std::vector<std::string>& secret,
                                                    FinishBlock finish) {
    startSendApplication(fromRegisterForm(form), secret, std::move(finish));
}

// The engine must be owned by a shared_ptr, since shared_from_this needs one.
void PlumeraEngine::sendApplication(const Application& a, FinishBlock finish) {
    // The engine lives until the key pair has come and the application is queued.
    auto self = shared_from_this();
    GetOrderSecretRequest::initWithDefaultSetting()->getSecretFromTovane3g([self, a, finish](const json& result) {
        if (!RequestResult::isSuccess(result)) {
            // A failed fetch is passed on unchanged and no application is sent.
            if (finish) finish(result);
            return;
        }
        // Entries that are not strings become empty strings, which keeps the positions: [5, "abc"]
        // gives an empty first text, not "abc". Data that is no array leaves the vector empty.
        std::vector<std::string> secret;
        const json& data = foundation::values::field(result, RequestResult::kDataKey);
        if (data.is_array())
            for (const auto& t : data) secret.push_back(t.is_string() ? t.get<std::string>() : std::string());
        self->startSendApplication(a, secret, finish);
    });
}

void PlumeraEngine::startSendApplication(const Application& a, const std::vector<std::string>& secret,
                                         FinishBlock finish) {
    // front() may not be called on an empty vector, hence the test first. No key texts and a first
    // text too short to cut both end in the parse-failed answer below.
    const auto key = secret.empty() ? std::nullopt : fieldKey(secret.front());
    if (!key) {
        if (finish) finish(RequestResult::failure(RequestResult::parseFailedText()));
        return;
    }
    auto op = clearOperationWithURLString(Url::appendToEBusiness3gRootUrl(kApplyPath), applicationFields(a, *key));
    op->withoutTags(); // the traveller's membership application and its answer
    post(op, std::move(finish));
}
