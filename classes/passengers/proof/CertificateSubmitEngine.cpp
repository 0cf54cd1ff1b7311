/*
 * Gets a key pair and sends a proof enciphered with it. A caller fetches the pair first, starts
 * its object with proofObject, adds its own fields and hands the result to submitProof with the
 * pair's request text. Nothing is kept here between those steps, so the caller has to carry the
 * key. An unusable answer ends in one shared network text, while a refusal by the host goes its
 * own way.
 */
#include "classes/passengers/proof/CertificateSubmitEngine.h"

#include "classes/common/BaseArgument.h"
#include "classes/common/DES3Util.h"
#include "classes/common/GetOrderSecretEngine.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestKeyPair.h"
#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"
#include "platform/foundation/Values.h"

namespace {
std::string certificateNetworkText() { return localized("trip_taxi_controller_BookTaxi_04005", "网络连接异常,请稍后再试!"); }
} // namespace

void CertificateSubmitEngine::getSecretFromTovane3g(Success success, TextError error) {
    GetOrderSecretEngine::initWithDefaultSetting()->getSecretFromTovane3g(
        [success, error](const nlohmann::json& reply) {
            const auto& data = foundation::values::field(reply, RequestResult::kDataKey);
            // Checked before success hears anything, because the submission is enciphered with a
            // text of this pair.
            if (!RequestKeyPair::usableTexts(data, true)) {
                if (error) error(certificateNetworkText());
                return;
            }
            if (success) success(reply);
        },
        [error](const std::string& text) {
            // A pair that is not two usable texts reads as the network failure it stands for.
            if (error) error(text == RequestResult::parseFailedText() ? certificateNetworkText() : text);
        });
}

nlohmann::json CertificateSubmitEngine::proofObject(const CertificateArgument& a) {
    auto t = [](const std::string& v) { return StringUtil::convertEmpty(v); };
    nlohmann::json proof;
    // For an international passenger the two English names go out and txtName is not sent;
    // otherwise txtName goes out as userName and there is no personalName key.
    if (a.isOldInteratiional) {
        proof["personalName"] = t(a.personalNameEN);
        proof["userName"] = t(a.familyNameEN);
    } else {
        proof["userName"] = t(a.txtName);
    }
    proof["userId"] = t(a.userId);
    proof["cardType"] = t(a.oldCardType);
    proof["cardCode"] = t(a.oldCardCode);
    proof["birthday"] = t(a.birthday);
    proof["phoneNum"] = t(a.txtPhone);
    return proof;
}

void CertificateSubmitEngine::submitProof(const std::string& path, const std::string& wrapper, nlohmann::json proof,
                                          const std::string& encodeKey, const std::optional<Photo>& photo,
                                          Success success, Refusal refusal, TextError error) {
    nlohmann::json request;
    // Base fields and proof sit side by side, as in {base fields, "healthCert": {...}}. The
    // wrapper is set last, so it would replace a base field of the same name.
    for (const auto& [key, value] : BaseArgument::addBaseParams()) request[key] = value;
    request[wrapper] = std::move(proof);
    const std::string data = DES3Util::encrypt(request.dump(), encodeKey);

    auto op = simpleOperationWithURLString(Url::appendToEBusiness3gRootUrl(path), {{"data", data}});
    if (photo) op->addData(photo->jpeg, "media", "image/jpeg", photo->fileName);
    op->withoutTags(); // the traveller's documents and the host's answer about them
    op->addCompletionHandler(
        [success, refusal, error](const OperationPtr& done) {
            const std::string* body = done->responseBody();
            // A missing body is parsed as empty text. Valid JSON that is not an object, such as
            // [], also ends as the network message.
            const auto reply = parseReplyBody(body ? *body : std::string_view());
            if (!reply || !reply->is_object()) {
                if (error) error(certificateNetworkText());
                return;
            }
            // The match is exact, so "y" counts as a refusal. The refusal gets the whole reply,
            // which lets the caller choose the text to show.
            if (foundation::values::stringValue(foundation::values::field(*reply, "ifSuccess")) == "Y") {
                if (success) success(*reply);
            } else if (refusal) {
                refusal(*reply);
            }
        },
        [error](const OperationPtr&, const net::NetError&) {
            if (error) error(certificateNetworkText());
        });
    enqueueOperation(op, true);
}
