/*
 * Builds the proof from the common passenger fields plus the flight document and sends it without
 * a photo. A refusal's reply is reduced to a text first, so the caller's handler hears plain text
 * for refusals and for failures on the way.
 */
#include "classes/passengers/proof/TovaneCertificateEngine.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "platform/foundation/Values.h"

// Static, so that the other-airline engine can add the same two fields to its own proof.
void TovaneCertificateEngine::addFlightDocument(nlohmann::json& proof, const TovaneCertificateArguments& a) {
    // "cardType"/"cardCode" are the saved document; these two the one chosen on the form.
    proof["oldCardType"] = StringUtil::convertEmpty(a.txtCardTypeId);
    proof["oldCardCode"] = StringUtil::convertEmpty(a.txtCardNo);
}

void TovaneCertificateEngine::tovaneCertificateSubmit(const TovaneCertificateArguments& a, Success success,
                                                      TextError error) {
    auto proof = proofObject(a);
    addFlightDocument(proof, a);
    submitProof(kPath, "tovaneAirlinesCert", std::move(proof), a.encodeKey, std::nullopt, std::move(success),
                [error](const nlohmann::json& reply) {
                    auto text = foundation::values::stringValue(foundation::values::field(reply, "description"));
                    // Without this fallback, a refusal that gives no description would reach the
                    // user as a blank message.
                    if (StringUtil::isEmpty(text))
                        text = localized("trip_custCenter_TovaneCertificationViewController_01015", "提交失败");
                    if (error) error(text);
                },
                error);
}
