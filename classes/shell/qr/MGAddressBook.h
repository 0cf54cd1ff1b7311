#pragma once
// A plain record of an address-book person (names and record id); no screen makes one.
#include <string>

class MGAddressBook {
public:
    const std::string& firstName() const { return firstName_; }
    void setFirstName(std::string v) { firstName_ = std::move(v); }
    const std::string& secondName() const { return secondName_; }
    void setSecondName(std::string v) { secondName_ = std::move(v); }
    const std::string& fullName() const { return fullName_; }
    void setFullName(std::string v) { fullName_ = std::move(v); }
    int recordId() const { return recordId_; }
    void setRecordId(int v) { recordId_ = v; }

private:
    std::string firstName_, secondName_, fullName_;
    int recordId_ = 0;
};
