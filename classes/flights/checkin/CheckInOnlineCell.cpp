#include "classes/flights/checkin/CheckInOnlineCell.h"

#include "classes/common/controls/Keyboard.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"

CheckInOnlineCell::CheckInOnlineCell(int row, const std::string& title, const std::string& placeholder, int keyboardCode,
                                     bool lastRow)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, "CheckInOnlineCell" + std::to_string(row)) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setFrame(ui::Rect(0, 0, 320, kHeight));
    titleLab = std::make_shared<ui::Label>(ui::Rect(15, 11, 80, 22));
    titleLab->setFont(ui::Font::system(15));
    titleLab->setText(title);
    contentView()->addSubview(titleLab);
    textField = std::make_shared<ui::TextField>(ui::Rect(100, 7, 200, 30));
    textField->setPlaceholder(placeholder);
    textField->setFont(ui::Font::system(14));
    textField->setTag(kFieldTagBase + row);
    Keyboard::setTextField(*textField, keyboardCode);
    contentView()->addSubview(textField);
    if (row == 0) contentView()->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(ui::Rect(0, 0, 320, 0.5)));
    contentView()->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(
        lastRow ? ui::Rect(0, kHeight - 0.5, 320, 0.5) : ui::Rect(15, kHeight - 0.5, 305, 0.5)));
}
