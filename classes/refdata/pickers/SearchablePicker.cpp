/*
 * Builds the placeholder row of the search list, reusing one cell and choosing its message from
 * what the search field holds.
 */
#include "classes/refdata/pickers/SearchablePicker.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/UIViewFixedForLine.h"

std::shared_ptr<ui::TableViewCell> SearchablePicker::emptySearchCell(ui::TableView& table) const {
    auto cell = table.dequeueReusableCell("EmptyCell");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "EmptyCell");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->textLabel()->setFont(ui::Font::named("Arial", 15));
        cell->textLabel()->setTextAlignment(ui::TextAlignment::Center);
        // Added only when the cell is created, so a reused cell does not collect extra lines.
        cell->contentView()->addSubview(UIViewFixedForLine::horizontalLine(ui::Rect(0, 43, 320, 1)));
    }
    auto bar = curSearchBar();
    // A field holding only spaces is trimmed to nothing and gets the prompt, as does a missing
    // bar.
    const bool typed = bar && !StringUtil::trimForSide(bar->text()).empty();
    cell->textLabel()->setText(typed ? localized("trip_flights_controller_04013", "暂无该城市")
                                     : localized("trip_flights_controller_04014", "请输入检索关键字"));
    return cell;
}
