#pragma once
// The proof of a flight on the airline: the document used on that flight.
#include <string>

#include "classes/passengers/proof/CertificateArgument.h"

class TovaneCertificateArguments : public CertificateArgument {
public:
    std::string txtCardType, txtCardTypeId, txtCardNo;
};
