/*
 * Gives the shared account form cell its own identifier. Rows come from create, which adds the
 * build step with the frames the constructor does not receive.
 */
#pragma once
// A row of the forgotten-password form: caption and field.
#include <memory>

#include "classes/account/AccountFormCell.h"

class ForgetPwdCell : public AccountFormCell {
public:
    static constexpr const char* kIdentifier = "ForgetPwdCell";
    static std::shared_ptr<ForgetPwdCell> create(ui::Rect fieldFrame);
    ForgetPwdCell() : AccountFormCell(kIdentifier) {}
    std::string className() const override { return "ForgetPwdCell"; }
    std::shared_ptr<ui::TextField> myTextField() const { return field(); }
};
