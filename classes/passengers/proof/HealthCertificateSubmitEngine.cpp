/*
 * Adds the issue date and the photo to the common proof object and submits it, turning a refusal
 * into the error text.
 */
#include "classes/passengers/proof/HealthCertificateSubmitEngine.h"

#include "classes/common/StringUtil.h"
#include "platform/foundation/Values.h"

void HealthCertificateSubmitEngine::healthCertificateSubmit(const HealthArgument& a, Success success,
                                                            TextError error) {
    auto proof = proofObject(a);
    proof["certificateTime"] = StringUtil::convertEmpty(a.txtDate);
    proof["fileType"] = "png";
    // error is copied, not moved, because the refusal handler and the last argument both need it.
    submitProof(kPath, "healthCert", std::move(proof), a.encodeKey,
                Photo{a.photoImageData, "healthCertificateImage.png"}, std::move(success),
                [error](const nlohmann::json& reply) {
                    if (error) error(foundation::values::stringValue(foundation::values::field(reply, "description")));
                },
                error);
}
