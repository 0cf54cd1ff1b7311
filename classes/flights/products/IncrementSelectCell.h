#pragma once
// What the three rows of the product choice screen share: the offer shown, the choice text
// (the traveller's choice in black, else the offer's prompt in orange-red), the description as
// rich text in place of the row's own label, and the icon: a row asks only while neither it nor
// its offer has a picture, joining a download of the same address already under way, and a
// download that lands after the row is gone still gives the offer its picture. Rows are built afresh for every display; `make`
// builds one with its views, and `update` fills them from the offer.
#include <memory>
#include <string>

#include "classes/common/controls/RichTextLabel.h"
#include "classes/flights/products/IncrementService.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class IncrementSelectCell : public ui::TableViewCell {
public:
    using ui::TableViewCell::TableViewCell;

    void setIncrementService(IncrementServicePtr s) { incrementService_ = std::move(s); }
    const IncrementServicePtr& incrementService() const { return incrementService_; }
    virtual void update() = 0;
    // The icon view shows the offer's icon; without one, the icon is fetched.
    void setIcon();

    // The row's rich text (nullptr until `update` made it).
    std::shared_ptr<RichTextLabel> descriptionLabel() const { return description_; }
    // The control that opens the choice (nullptr for the switch row).
    virtual std::shared_ptr<ui::Button> clickButton() const { return nullptr; }

protected:
    // The icon view of the row.
    virtual std::shared_ptr<ui::ImageView> iconView() const = 0;
    void showChoice(ui::Label& label) const;
    // A new description label at (59, top) in `parent`, marked up by links or by brackets.
    void showDescription(ui::View& parent, double top, bool links);

    IncrementServicePtr incrementService_;
    std::shared_ptr<RichTextLabel> description_;
};
