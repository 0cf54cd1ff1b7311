#pragma once
// A row of the password-change form: caption and secure field.
#include <memory>

#include "classes/account/AccountFormCell.h"

class ChangPwdCell : public AccountFormCell {
public:
    static constexpr const char* kIdentifier = "ChangPwdCell";
    static std::shared_ptr<ChangPwdCell> create();
    ChangPwdCell() : AccountFormCell(kIdentifier) {}
    std::string className() const override { return "ChangPwdCell"; }
    std::shared_ptr<ui::TextField> mytxtField() const { return field(); }
};
