#pragma once
// The row titles of the passenger editor's two forms, looked up afresh on every call so that
// they follow the interface language in force when the editor loads.
#include <memory>
#include <string>
#include <vector>

class NewPassengerName {
public:
    static std::shared_ptr<NewPassengerName> sharedInstance();

    // Name, document type, document number, birth date, phone.
    std::vector<std::string> DomesticList() const;
    // Family and given name, gender, birth date, issuing country, document type and number,
    // expiry, nationality, phone.
    std::vector<std::string> InternationalList() const;
};
