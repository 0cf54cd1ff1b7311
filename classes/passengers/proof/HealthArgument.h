#pragma once
// The health-certificate proof: the issue date and the photo of the certificate. The photo
// travels as JPEG bytes held in memory; nothing is written to the device.
#include <optional>
#include <string>

#include "classes/passengers/proof/CertificateArgument.h"
#include "platform/foundation/Image.h"

class HealthArgument : public CertificateArgument {
public:
    std::string txtDate; // "yyyy-MM-dd"
    std::optional<foundation::Image> photoImage;
    std::string photoImageData;
};
