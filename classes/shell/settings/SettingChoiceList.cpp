/*
 * Builds the views the setting pickers have in common and leaves their behaviour to the caller.
 * The table comes back without a data source or delegate and the button without an action, so the
 * picker attaches these after the call. Sizes are fixed for a width of 320 points.
 */
#include "classes/shell/settings/SettingChoiceList.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

namespace settingchoice {

void tellNotKept() {
    Notify::showAlertDialog({}, localized("trip_Setting_controller_00030", "设置未能保存，下次启动时将恢复原设置"));
}

std::shared_ptr<ui::TableView> makeTable(ui::View& view) {
    // The height of 196 is four rows of 44 plus 20. The pickers return 44 from heightForRow, so a
    // new row height has to change there, here and in makeRow.
    auto table = std::make_shared<ui::TableView>(ui::Rect(0, 64, 320, 4 * 44 + 20));
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view.addSubview(table);
    return table;
}

std::shared_ptr<ui::Button> makeOKButton(ui::View& view, const std::string& okTitle) {
    // The button is placed from the screen's bottom edge: on a 480 point screen it spans 400 to
    // 444. Margins of 15 on both sides leave 290 of the 320.
    auto button = std::make_shared<ui::Button>(ui::Rect(15, ui::Screen::bounds().height() - 80, 290, 44));
    button->setTitle(okTitle);
    button->setAccessibilityIdentifier("settingChoiceOK");
    button->setTitleColor(ui::Color::white());
    button->setBackgroundColor(ui::Color::rgb(0, 122, 204));
    button->layer().setCornerRadius(3);
    // Clipping makes the rounded corners apply to whatever the button draws inside its bounds.
    button->setClipsToBounds(true);
    view.addSubview(button);
    return button;
}

std::shared_ptr<ui::TableViewCell> makeRow(const std::string& name, bool marked, bool last) {
    auto cell = std::make_shared<ui::TableViewCell>();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto label = std::make_shared<ui::Label>(ui::Rect(15, 15, 200, 20));
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(ui::Font::named("Arial", 16));
    label->setTextColor(ui::Color::white(68.0 / 255));
    label->setText(name);
    cell->contentView()->addSubview(label);
    // The separator fills the last point of a 44 point row, hence y = 43. Between rows it starts
    // at 15, in line with the name, and 15 + 305 reaches the right edge; under the last row it
    // runs the full width.
    auto line = std::make_shared<ui::View>(last ? ui::Rect(0, 43, 320, 1) : ui::Rect(15, 43, 305, 1));
    line->setBackgroundColor(ui::Color::rgb(200, 199, 204));
    cell->contentView()->addSubview(line);
    if (marked) cell->setAccessoryType(ui::TableViewCellAccessoryType::Checkmark);
    return cell;
}

} // namespace settingchoice
