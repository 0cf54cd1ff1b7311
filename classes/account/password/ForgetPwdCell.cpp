/*
 * Builds a form row in which only the field's frame varies.
 */
#include "classes/account/password/ForgetPwdCell.h"

std::shared_ptr<ForgetPwdCell> ForgetPwdCell::create(ui::Rect fieldFrame) {
    auto cell = std::make_shared<ForgetPwdCell>();
    cell->build(ui::Rect(15, 2, 90, 42), fieldFrame);
    return cell;
}
