#pragma once
// What every proof of a saved passenger over 70 sends: the passenger as the saved-passenger
// editor holds it, the mobile number typed on the form and the request key pair fetched for
// this submission (kept whole, in memory only). The three proofs add their own fields.
#include <string>

class CertificateArgument {
public:
    virtual ~CertificateArgument() = default;

    std::string userId; // the saved passenger's customer id, not the signed-in user's
    std::string txtName;
    bool isOldInteratiional = false; // from the editor's international tab: English names are sent
    std::string personalNameEN, familyNameEN;
    std::string birthday;
    std::string oldCardType, oldCardCode;
    std::string oldPhone; // kept, never sent
    std::string txtPhone;
    std::string encodeKey, decodeKey;
};
