#pragma once
// The proof of a flight on another airline: the document, the e-ticket, the flight date and a
// photo of the proof, held in memory as JPEG bytes.
#include <optional>
#include <string>

#include "classes/passengers/proof/TovaneCertificateArguments.h"
#include "platform/foundation/Image.h"

class OrtherCertificateArguments : public TovaneCertificateArguments {
public:
    std::string txtTicketCode;
    std::string txtFlyTime; // "yyyy-MM-dd"
    std::optional<foundation::Image> photoImage;
    std::string photoImageData;
};
