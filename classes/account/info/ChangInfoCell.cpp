/*
 * Builds the row with its text field spanning x 110 to 320.
 */
#include "classes/account/info/ChangInfoCell.h"

ChangInfoCell::ChangInfoCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, "ChangInfoCell"),
      myTextField_(std::make_shared<ui::TextField>(ui::Rect(110, 3, 210, 42))) {}
