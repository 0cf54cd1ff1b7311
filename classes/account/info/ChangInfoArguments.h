#pragma once
// The personal-information form's values, as the modify-customer-information request sends
// them. An unset text is one the form never set (the request then falls back, see fields()).
// Personal data (document number, birth date) travels unenciphered: the host's protocol has it so.
#include <map>
#include <optional>
#include <string>

class User;

struct ChangInfoArguments {
    static constexpr const char* kPath =
        "tovane3g/remote/wr/modifyCustInfoService.wr?action=processModifyCustInfo_G_500_I_400";

    std::optional<std::string> userName;
    std::optional<std::string> sex;
    std::optional<std::string> sexNumber;
    std::optional<std::string> IdType;
    int IdTypeNumber = 0;
    std::optional<std::string> IDNumbew;
    std::optional<std::string> birthday;
    std::optional<std::string> emailAddress;

    // The request's fields after the base ones. The asynchronous form empties blank or "null"
    // birth dates and names; the older blocking form sends them as they stand.
    std::map<std::string, std::string> fields(bool asTyped = false) const;
    // The signed-in traveller after the host accepted the change.
    void applyTo(User& user) const;
};
