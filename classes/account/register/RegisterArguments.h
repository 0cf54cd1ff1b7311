#pragma once
// What a registration form collects: one record filled by the phone and the e-mail registration
// screens and read by the registration requests and by the loyalty application that a phone
// registration may carry. Empty means not filled.
#include <string>

struct RegisterArguments {
    std::string txtName;
    std::string txtPhone;
    std::string txtVerifyCode;
    std::string txtPassword;
    std::string txtAffirmPwd;
    std::string txtemail;
    // "1" for an e-mail registration; anything else is a phone registration.
    std::string isemailreg;
    // The identity document, for the loyalty application only: type id as decimal text.
    std::string cardTypeId;
    std::string cardNo;

    bool isEmailRegistration() const { return isemailreg == "1"; }
};
