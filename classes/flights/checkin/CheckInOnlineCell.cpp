/*
 * Builds a complete form row in one factory call. The constructor only sets a reuse identifier
 * that differs per row, so titleLab and textField stay null until create() fills them. The field's
 * tag is derived from the row, which is how the screen's text field callbacks tell the rows apart.
 */
#include "classes/flights/checkin/CheckInOnlineCell.h"

#include "classes/common/controls/Keyboard.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"

CheckInOnlineCell::CheckInOnlineCell(int row)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, "CheckInOnlineCell" + std::to_string(row)) {}

// Subviews join once the cell is owned.
std::shared_ptr<CheckInOnlineCell> CheckInOnlineCell::create(int row, const std::string& title,
                                                             const std::string& placeholder, int keyboardCode,
                                                             bool lastRow) {
    auto cell = std::make_shared<CheckInOnlineCell>(row);
    auto& c = *cell;
    c.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    c.setFrame(ui::Rect(0, 0, 320, kHeight));
    auto& titleLab = c.titleLab;
    auto& textField = c.textField;
    titleLab = std::make_shared<ui::Label>(ui::Rect(15, 11, 80, 22));
    titleLab->setFont(ui::Font::system(15));
    titleLab->setText(title);
    c.contentView()->addSubview(titleLab);
    textField = std::make_shared<ui::TextField>(ui::Rect(100, 7, 200, 30));
    textField->setPlaceholder(placeholder);
    textField->setFont(ui::Font::system(14));
    textField->setTag(kFieldTagBase + row);
    Keyboard::setTextField(*textField, keyboardCode);
    c.contentView()->addSubview(textField);
    // Row 0 also gets a line along its top edge; later rows have the bottom line of the row above.
    if (row == 0) c.contentView()->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(ui::Rect(0, 0, 320, 0.5)));
    // 44 - 0.5 = 43.5, so the line ends at the cell's lower edge; the indented one still reaches
    // the right side, 15 + 305 = 320.
    c.contentView()->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(
        lastRow ? ui::Rect(0, kHeight - 0.5, 320, 0.5) : ui::Rect(15, kHeight - 0.5, 305, 0.5)));
    return cell;
}
