#pragma once
// What the document-type list tells the form that opened it (optional: nothing by default).
#include <map>
#include <string>

class CredentialListViewControllerDelegate {
public:
    virtual ~CredentialListViewControllerDelegate() = default;
    // {"CredentialName", "CredentialValue"} of the chosen type.
    virtual void credentialDidSelected(const std::map<std::string, std::string>& /*credential*/) {}
};
