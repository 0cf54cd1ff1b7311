#pragma once
// The loyalty-membership application form as the application screen fills it.
#include <string>

struct PlumeraAskFor {
    std::string familyName;
    std::string personalName;
    std::string phoneNo;
    std::string validateCode;
    std::string cardType; // the document type's id as decimal text, "1" the identity card
    std::string cardNo;
};
