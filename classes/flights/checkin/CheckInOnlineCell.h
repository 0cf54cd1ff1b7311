#pragma once
// A row of the check-in form, 44 points high: the row's title and its text field (tag 200 +
// row). The screen keeps its four rows, so what was typed survives every reload of the form.
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

class CheckInOnlineCell : public ui::TableViewCell {
public:
    static constexpr double kHeight = 44;
    static constexpr int kFieldTagBase = 200;

    // `lastRow` draws a full-width line under it, the others one indented by 15 points.
    static std::shared_ptr<CheckInOnlineCell> create(int row, const std::string& title, const std::string& placeholder,
                                                     int keyboardCode, bool lastRow);
    explicit CheckInOnlineCell(int row);
    std::string className() const override { return "CheckInOnlineCell"; }

    std::shared_ptr<ui::Label> titleLab;
    std::shared_ptr<ui::TextField> textField;
};
