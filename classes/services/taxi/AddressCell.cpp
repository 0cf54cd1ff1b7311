/*
 * Builds the address row with fixed frames for a width of 320. The caller fills in the icon and
 * texts, and unhides the promotion frame when there is one to show.
 */
#include "classes/services/taxi/AddressCell.h"

AddressCell::AddressCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {}

std::shared_ptr<AddressCell> AddressCell::create() {
    auto cell = std::make_shared<AddressCell>();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = cell->contentView();
    cell->addressBG = std::make_shared<ui::View>(ui::Rect(0, 0, 320, kHeight));
    cell->imageView = std::make_shared<ui::ImageView>(ui::Rect(10, 12, 16, 20));
    cell->ltitle = std::make_shared<ui::Label>(ui::Rect(36, 0, 180, kHeight));
    // Ends at 310, 10 short of the right edge, and starts 4 after the title's end at 216. Its
    // label sits inside it, so that frame starts at 0, 0.
    cell->activityInfoBG = std::make_shared<ui::View>(ui::Rect(220, 10, 90, 24));
    cell->lactivityInfo = std::make_shared<ui::Label>(ui::Rect(0, 0, 90, 24));
    cell->lactivityInfo->setFont(ui::Font::system(12));
    cell->activityInfoBG->addSubview(cell->lactivityInfo);
    cell->segView = std::make_shared<ui::View>(ui::Rect(0, kHeight - 1, 320, 1));
    cell->segView->setBackgroundColor(ui::Color::white(0.9));
    // The background goes in first because it covers the whole row and the others must lie over
    // it.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{cell->addressBG, cell->imageView, cell->ltitle,
                                                                          cell->activityInfoBG, cell->segView})
        content->addSubview(v);
    cell->activityInfoBG->layer().setCornerRadius(2);
    cell->activityInfoBG->layer().setBorderWidth(1);
    cell->activityInfoBG->layer().setBorderColor(ui::Color{0.2, 0.7, 0.3, 1});
    cell->activityInfoBG->setHidden(true);
    return cell;
}
