#pragma once
// What the language and currency pickers share: their list and confirm button, and the rows
// they show (a name, a separator, a check mark on the marked row); and what every settings
// screen tells the traveller when a choice could not be written to the device.
#include <memory>
#include <string>

#include "platform/ui/TableView.h"

namespace ui {
class Button;
class View;
} // namespace ui

namespace settingchoice {

// Adds the list and the rounded confirm button (titled `okTitle`) to `view`.
std::shared_ptr<ui::TableView> makeTable(ui::View& view);
std::shared_ptr<ui::Button> makeOKButton(ui::View& view, const std::string& okTitle);
// A fresh row: no reuse.
std::shared_ptr<ui::TableViewCell> makeRow(const std::string& name, bool marked, bool last);
// An alert: the change could not be kept and will be gone at the next start.
void tellNotKept();

} // namespace settingchoice
