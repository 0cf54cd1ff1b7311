/*
 * Turns the form's argument into the JSON proof and sends it with the photo; both kinds of failure
 * end in the caller's one JSON handler.
 */
#include "classes/passengers/proof/OtherCertificateEngine.h"

#include "classes/common/StringUtil.h"
#include "classes/passengers/proof/TovaneCertificateEngine.h"

void OtherCertificateEngine::otherCertificateSubmit(const OrtherCertificateArguments& a, Success success,
                                                    TextOrReply error) {
    auto proof = proofObject(a);
    TovaneCertificateEngine::addFlightDocument(proof, a);
    proof["ticketCode"] = StringUtil::convertEmpty(a.txtTicketCode);
    proof["flyTime"] = StringUtil::convertEmpty(a.txtFlyTime);
    proof["fileType"] = "png";
    // `error` serves as the refusal handler and again inside the text wrapper, so it is copied,
    // while `success` can be moved.
    submitProof(kPath, "otherAirlinesCert", std::move(proof), a.encodeKey, Photo{a.photoImageData, "upload001.jpg"},
                std::move(success), error, [error](const std::string& text) {
                    if (error) error(nlohmann::json(text));
                });
}
