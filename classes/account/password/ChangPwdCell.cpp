/*
 * Builds a row from two side-by-side areas, x 15-130 and 135-310.
 */
#include "classes/account/password/ChangPwdCell.h"

std::shared_ptr<ChangPwdCell> ChangPwdCell::create() {
    auto cell = std::make_shared<ChangPwdCell>();
    cell->build(ui::Rect(15, 2, 115, 42), ui::Rect(135, 4, 175, 41));
    return cell;
}
