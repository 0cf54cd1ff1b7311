#pragma once
// One application in the list: a bordered card with the waybill number, the host's status text
// (as tall as it needs), the date, the goods (as tall as they need) and the recipient, and an
// arrow centred below the number line. The row height of the list follows the same measures.
#include <memory>

#include "classes/express/Express.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class ExpressCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "ExpressCell";

    ExpressCell();
    std::string className() const override { return "ExpressCell"; }
    // A cell with its card built (views are added once the cell is owned).
    static std::shared_ptr<ExpressCell> create();

    // The row height for an entry (150 for the empty list is the screen's).
    static double heightFor(const Express& e);

    void setCurExpress(std::shared_ptr<Express> e) { curExpress_ = std::move(e); }
    const std::shared_ptr<Express>& curExpress() const { return curExpress_; }
    // Lays the card out for curExpress (resetCell() without one).
    void layoutWithExpress();
    void resetCell();
    void drawTheDefaultInfo();

    std::shared_ptr<ui::View> mainView() const { return mainView_; }
    std::shared_ptr<ui::Label> expressNoLabel() const { return expressNoLabel_; }
    std::shared_ptr<ui::Label> statusLabel() const { return statusLabel_; }
    std::shared_ptr<ui::Label> orderExpressDateLabel() const { return orderExpressDateLabel_; }
    std::shared_ptr<ui::Label> goodsNameLabel() const { return goodsNameLabel_; }
    std::shared_ptr<ui::Label> recipientNameLabel() const { return recipientNameLabel_; }
    std::shared_ptr<ui::ImageView> arrowIcon() const { return arrowIcon_; }

private:
    void build();
    void stack(double statusHeight, double goodsHeight);

    std::shared_ptr<Express> curExpress_;
    std::shared_ptr<ui::View> mainView_, bottomLine_;
    std::shared_ptr<ui::Label> expressNoLabel_, statusLabel_, orderExpressDateTagLabel_, orderExpressDateLabel_,
        goodsNameTagLabel_, goodsNameLabel_, recipientNameTagLabel_, recipientNameLabel_;
    std::shared_ptr<ui::ImageView> arrowIcon_;
};
