/*
 * Builds and fills the rows of the order list with fixed frames on a 320-point wide layout. A
 * static create makes the cell and then runs the virtual build, which lays out the card once; fill
 * then writes one order's values into the labels and may be called again whenever the cell is
 * reused. The buying cell runs the plain build first, then lengthens the card and adds a strip
 * with a tip, four icons and a button. The button gets its action and row tag from the list
 * controller.
 */
#include "classes/flights/orders/AirOrderListCell.h"

#include "classes/common/InternationalUtil.h"
#include "platform/ui/Font.h"

namespace {
std::shared_ptr<ui::Label> airOrderListLabel(ui::View& parent, ui::Rect frame, double size,
                                             ui::Color color = ui::Color::white(0.27)) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(size));
    label->setTextColor(color);
    label->setBackgroundColor(ui::Color::clear());
    parent.addSubview(label);
    return label;
}
} // namespace

ui::Color AirOrderListCell::emphasis() { return {1.0, 0.34, 0.02, 1}; }

AirOrderListCell::AirOrderListCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

std::shared_ptr<AirOrderListCell> AirOrderListCell::create(std::string reuseIdentifier) {
    // build is virtual and runs after construction, since a virtual call inside the base
    // constructor would not reach the derived override.
    auto cell = std::make_shared<AirOrderListCell>(std::move(reuseIdentifier));
    cell->build();
    return cell;
}

std::shared_ptr<AirOrderListCanBuyXpodCell> AirOrderListCanBuyXpodCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<AirOrderListCanBuyXpodCell>(std::move(reuseIdentifier));
    cell->build();
    return cell;
}

void AirOrderListCell::build() {
    setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // The card ends at 5 + 110 = 115, which leaves 5 points below it in a row of kHeight 120.
    bgView = std::make_shared<ui::View>(ui::Rect(10, 5, 300, 110));
    bgView->setBackgroundColor(ui::Color::white(1));
    bgView->layer().setBorderWidth(1);
    bgView->layer().setBorderColor(ui::Color::white(0.7255));
    bgView->layer().setShadowColor(ui::Color::white(0.84));
    bgView->layer().setShadowOffset({1, 1});
    bgView->layer().setShadowOpacity(1);
    bgView->layer().setShadowRadius(1);
    contentView()->addSubview(bgView);
    auto& card = *bgView;
    titleLab = airOrderListLabel(card, {0, 0, 300, 30}, 15, ui::Color::black());
    titleLab->layer().setBorderWidth(1);
    titleLab->layer().setBorderColor(ui::Color::white(0.7255));
    dingdanhao = airOrderListLabel(card, {10, 34, 70, 20}, 13);
    dingdanhao->setText(localized("trip_flights_controller_normal_order_01005", "订单号"));
    orderNoLab = airOrderListLabel(card, {80, 34, 210, 20}, 13, ui::Color::black());
    yudingshijian = airOrderListLabel(card, {10, 56, 70, 20}, 13);
    yudingshijian->setText(localized("trip_flights_controller_normal_order_01006", "预定时间"));
    dateLab = airOrderListLabel(card, {80, 56, 210, 20}, 13, ui::Color::black());
    dingdanjine = airOrderListLabel(card, {10, 78, 70, 20}, 13);
    dingdanjine->setText(localized("trip_flights_controller_normal_order_01007", "订单金额"));
    priceLab = airOrderListLabel(card, {80, 78, 90, 20}, 13, emphasis());
    statusLab = airOrderListLabel(card, {200, 78, 90, 20}, 13, ui::Color::white(0.27));
    statusLab->setTextAlignment(ui::TextAlignment::Right);
    // Lies inside the 30-point title bar, at its right end. It is added after the title, so it
    // draws above it.
    changeLab = airOrderListLabel(card, {150, 4, 145, 22}, 12, emphasis());
    changeLab->setTextAlignment(ui::TextAlignment::Right);
    changeLab->setText(localized("trip_flights_controller_normal_order_01010", "金额有变更，前往支付"));
}

// Sets whatever depends on the order on each call, including the status colour and the note's
// visibility, so a reused cell keeps nothing of the order it showed before.
void AirOrderListCell::fill(const AirOrder& order) {
    titleLab->setText(order.originDestCity);
    orderNoLab->setText(order.orderNo);
    dateLab->setText(order.orderDate);
    priceLab->setText(order.orderMoneyDisplay);
    statusLab->setText(order.orderStatusDescript);
    // Only an unpaid order's status stands out.
    statusLab->setTextColor(order.orderStatusDescript == "未付款" ? emphasis() : ui::Color::white(0.27));
    changeLab->setHidden(!order.existNotPayXprod);
}

void AirOrderListCanBuyXpodCell::build() {
    AirOrderListCell::build();
    // 28 points taller than the plain card, the same difference as between the two kHeight values,
    // 148 and 120.
    bgView->setFrame({10, 5, 300, 138});
    canBuyXpodtip = airOrderListLabel(*bgView, {10, 108, 150, 22}, 12, emphasis());
    canBuyXpodtip->setText(localized("trip_flights_controller_normal_order_01012", "购买增值服务产品"));
    const char* icons[] = {"xprod_ins.png", "xprod_bag.png", "xprod_seat.png", "xprod_meal.png"};
    std::shared_ptr<ui::ImageView>* logos[] = {&canBuyXpodtiplogo1, &canBuyXpodtiplogo2, &canBuyXpodtiplogo3,
                                               &canBuyXpodtiplogo4};
    // The icons start at x = 160, 184, 208 and 232; at 18 wide they stand 6 points apart. The
    // pointer table lets the loop fill the four named members.
    for (int i = 0; i < 4; ++i) {
        *logos[i] = std::make_shared<ui::ImageView>(ui::Rect(160 + i * 24, 110, 18, 18));
        (*logos[i])->setImage(ui::Image::named(icons[i]));
        bgView->addSubview(*logos[i]);
    }
    // Covers the strip from 104 down to the card's bottom edge at 138 and is added last, so a tap
    // on the tip or an icon lands on it. It has no title of its own, hence the accessibility
    // label.
    buyXpodButton = std::make_shared<ui::Button>(ui::Rect(0, 104, 300, 34));
    buyXpodButton->setAccessibilityLabel(canBuyXpodtip->text());
    bgView->addSubview(buyXpodButton);
}
