/*
 * Fills and sizes the card of one application. create() builds the views once; after that a caller
 * sets the entry and calls layoutWithExpress(), which fills the labels, measures the two texts
 * that may wrap and passes their heights to stack(). stack() places the rows one below another and
 * sizes the card to fit. heightFor() works out the row height from the entry alone, so its
 * constants have to change together with those in stack().
 */
#include "classes/express/ExpressCell.h"

#include <algorithm>

#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"

namespace {
// Shared by the labels and by heightFor(), so that the row is measured with the fonts the card
// draws with; the two widths below serve the same end.
const ui::Font kStatusFont = ui::Font::named("Arial", 16);
const ui::Font kGoodsFont = ui::Font::named("Arial", 13);
constexpr double kStatusWidth = 270;
constexpr double kGoodsWidth = 183;

std::shared_ptr<ui::Label> expressCellLabel(ui::Rect frame, const ui::Font& font) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(font);
    label->setNumberOfLines(0);
    return label;
}
} // namespace

ExpressCell::ExpressCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {}

std::shared_ptr<ExpressCell> ExpressCell::create() {
    auto cell = std::make_shared<ExpressCell>();
    cell->build();
    return cell;
}

void ExpressCell::build() {
    setExclusiveTouch(true);
    mainView_ = std::make_shared<ui::View>(ui::Rect(10, 5, 300, 146));
    mainView_->setBackgroundColor(ui::Color::white());
    mainView_->layer().setBorderWidth(0.6);
    mainView_->layer().setBorderColor(ui::Color::rgb(185, 185, 185));
    mainView_->layer().setShadowColor(ui::Color::white(0.84));
    mainView_->layer().setShadowOffset({0, 0});
    mainView_->layer().setShadowOpacity(1);
    mainView_->layer().setShadowRadius(1);
    contentView()->addSubview(mainView_);
    expressNoLabel_ = expressCellLabel({10, 0, 250, 36}, ui::Font::named("Arial", 15));
    mainView_->addSubview(expressNoLabel_);
    bottomLine_ = std::make_shared<ui::View>(ui::Rect(0.5, 36, 299, 0.3));
    bottomLine_->layer().setBorderWidth(0.3);
    bottomLine_->layer().setBorderColor(ui::Color::rgb(185, 185, 185));
    mainView_->addSubview(bottomLine_);
    statusLabel_ = expressCellLabel({10, 44, kStatusWidth, 16}, kStatusFont);
    mainView_->addSubview(statusLabel_);
    orderExpressDateTagLabel_ = expressCellLabel({10, 0, 80, 13}, kGoodsFont);
    orderExpressDateLabel_ = expressCellLabel({95, 0, kGoodsWidth, 13}, kGoodsFont);
    goodsNameTagLabel_ = expressCellLabel({10, 0, 80, 13}, kGoodsFont);
    goodsNameLabel_ = expressCellLabel({95, 0, kGoodsWidth, 13}, kGoodsFont);
    recipientNameTagLabel_ = expressCellLabel({10, 0, 80, 13}, kGoodsFont);
    recipientNameLabel_ = expressCellLabel({95, 0, kGoodsWidth, 13}, kGoodsFont);
    for (const auto& l : {orderExpressDateTagLabel_, orderExpressDateLabel_, goodsNameTagLabel_, goodsNameLabel_,
                          recipientNameTagLabel_, recipientNameLabel_})
        mainView_->addSubview(l);
    arrowIcon_ = std::make_shared<ui::ImageView>(ui::Rect(280, 0, 8, 13));
    arrowIcon_->setImage(ui::Image::named("arrow_right.png"));
    mainView_->addSubview(arrowIcon_);
    // Both calls use the labels, so they come after the last one is created. The captions are set
    // here once, and resetCell() leaves them in place.
    drawTheDefaultInfo();
    resetCell();
}

void ExpressCell::drawTheDefaultInfo() {
    orderExpressDateTagLabel_->setText(localized("trip_expressdelivery_controller_020002", "申请时间"));
    goodsNameTagLabel_->setText(localized("trip_expressdelivery_controller_020003", "物品名称"));
    recipientNameTagLabel_->setText(localized("trip_expressdelivery_controller_020004", "收件人"));
}

double ExpressCell::heightFor(const Express& e) {
    const double a = StringUtil::getHeightForValue(e.status, &kStatusFont, kStatusWidth);
    const double b = StringUtil::getHeightForValue(e.goodsName, &kGoodsFont, kGoodsWidth);
    // This is the card height from stack() plus 21: 5 above the card and 16 below. The floors of
    // 16 and 13 stand for one line of each text. A status 40 high and goods 30 high give 114 + 30
    // + 51 = 195, for a card of 174.
    return (a < 16 ? 90 : a + 74) + (b < 13 ? 13 : b) + 51;
}

void ExpressCell::stack(double statusHeight, double goodsHeight) {
    auto at = [](const std::shared_ptr<ui::Label>& l, double y, double h) {
        ui::Rect f = l->frame();
        // x and width stay as built, so the widths that layoutWithExpress() measures against do
        // not change.
        l->setFrame({f.origin.x, y, f.width(), h});
    };
    at(statusLabel_, 44, statusHeight);
    const double dateY = statusLabel_->frame().maxY() + 11;
    at(orderExpressDateTagLabel_, dateY, 13);
    at(orderExpressDateLabel_, dateY, 13);
    const double goodsTagY = orderExpressDateLabel_->frame().maxY() + 5;
    at(goodsNameTagLabel_, goodsTagY, 13);
    at(goodsNameLabel_, goodsTagY + 2, goodsHeight);
    const double recipientY = goodsNameLabel_->frame().maxY() + 9;
    at(recipientNameTagLabel_, recipientY, 13);
    at(recipientNameLabel_, recipientY, 13);
    ui::Rect card = mainView_->frame();
    card.size.height = recipientNameLabel_->frame().maxY() + 7;
    mainView_->setFrame(card);
    const double e = expressNoLabel_->frame().height(), c = card.height(), a = arrowIcon_->frame().height();
    ui::Rect arrow = arrowIcon_->frame();
    // Centres the arrow in the part below the number label. With e = 36, c = 133 and a = 13 its y
    // is 36 + 84 / 2 = 78.
    arrowIcon_->setFrame({arrow.origin.x, e + (c - e - a) / 2, arrow.width(), a});
}

void ExpressCell::resetCell() {
    for (const auto& l : {expressNoLabel_, statusLabel_, orderExpressDateLabel_, goodsNameLabel_, recipientNameLabel_})
        l->setText("");
    // One line of status and one of goods, which gives a card 133 high. curExpress_ is kept, so a
    // later layoutWithExpress() fills the card again.
    stack(16, 13);
    ui::Rect f = frame();
    setFrame({f.origin.x, f.origin.y, f.width(), 156});
}

void ExpressCell::layoutWithExpress() {
    if (!curExpress_) return resetCell();
    const Express& e = *curExpress_;
    expressNoLabel_->setText(localized("trip_expressdelivery_controller_020001", "运单号") + " " + e.expressNo);
    statusLabel_->setText(e.status);
    orderExpressDateLabel_->setText(e.orderExpressDate);
    goodsNameLabel_->setText(e.goodsName);
    recipientNameLabel_->setText(e.recipientName);
    // The same floors as in heightFor(): an empty or short text still takes one line, so the rows
    // below it do not move up.
    const double statusHeight =
        std::max(16.0, StringUtil::getHeightForValue(e.status, &statusLabel_->font(), statusLabel_->frame().width()));
    const double goodsHeight =
        std::max(13.0, StringUtil::getHeightForValue(e.goodsName, &goodsNameLabel_->font(), goodsNameLabel_->frame().width()));
    stack(statusHeight, goodsHeight);
}
