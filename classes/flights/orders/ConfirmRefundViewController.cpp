/*
 * Lays out a fixed panel of nineteen labels with an apply button below it, fills the labels from
 * airRefundOrder_, and sends the refund request when the button is tapped. The refund record has
 * to be set before the view loads, because setting it later does not redraw the labels. A tap on
 * the button leads to refund, which covers the view with a progress dial until one of its two
 * callbacks runs. Success raises a tagged alert whose button comes back through
 * clickedButtonAtIndex and leaves the screen; failure keeps the screen open, so the traveller can
 * apply again.
 */
#include "classes/flights/orders/ConfirmRefundViewController.h"

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/orders/AirOrderListViewController.h"
#include "classes/flights/orders/AirOrderServiceDataCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"

namespace {
// Appends the number to a fixed prefix, so "04000" looks up
// trip_flights_controller_normal_order_04000, and passes the Chinese wording along with the key.
std::string confirmRefundText(const char* number, const char* chinese) {
    return localized(std::string("trip_flights_controller_normal_order_") + number, chinese);
}
} // namespace

void ConfirmRefundViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(confirmRefundText("04000", "申请退票"));
    view()->setBackgroundColor(ui::Color{0.94, 0.94, 0.96, 1});
    bgView_ = std::make_shared<ui::View>(ui::Rect(0, 10, 320, 330));
    bgView_->setBackgroundColor(ui::Color::white(1));
    view()->addSubview(bgView_);
    for (int i = 0; i < 19; ++i) {
        // Captions on the left, their amounts on the right; the closing note spans the panel.
        const bool note = i == 18;
        // Two labels share a row, 29 points apart. For i = 7 the row is 3, so the amount sits at x
        // 135, y 97. The last pair, row 8, starts at y 242 and ends at 266, just above the note at
        // 275.
        const int row = i / 2;
        const ui::Rect frame = note ? ui::Rect(15, 275, 290, 50)
                                    : (i % 2 == 0 ? ui::Rect(15, 10.0 + row * 29, 120, 24)
                                                  : ui::Rect(135, 10.0 + row * 29, 170, 24));
        auto label = std::make_shared<ui::Label>(frame);
        label->setFont(ui::Font::system(note ? 12 : 14));
        label->setNumberOfLines(note ? 3 : 1);
        bgView_->addSubview(label);
        // Stored from index 0, while label(n) counts from 1, so i = 18 is label(19).
        labels_[static_cast<std::size_t>(i)] = label;
    }
    button_ = std::make_shared<ui::Button>(ui::Rect(15, 355, 290, 38));
    button_->layer().setCornerRadius(3);
    button_->setBackgroundColor(ui::Color{0, 1, 0, 1}); // the system's green, under the picture
    button_->setBackgroundImage(ui::Image::named("btnGreenBg.png"));
    const std::string title = confirmRefundText("04011", "确认退票");
    button_->setTitle(title, ui::StateNormal);
    button_->setTitle(title, ui::StateHighlighted);
    button_->setTitleColor(ui::Color::white(1));
    button_->titleLabel()->setFont(ui::Font::named("Arial-BoldMT", 18));
    // The lambda receives the controller as an argument and captures nothing, so it adds no owning
    // reference from the button back to the screen that owns it.
    button_->addAction(ui::TouchUpInside, ifAlive(selfAs<ConfirmRefundViewController>(),
                                                  [](ConfirmRefundViewController& s, ui::Control&) { s.refund(); }));
    view()->addSubview(button_);
    // Must follow the loop above: drawView writes through label(n), and those pointers are null
    // until the labels are created.
    drawView();
    addCancalHttpArrWithURLString(AirOrderEngine::kRefundPath, std::nullopt);
}

void ConfirmRefundViewController::drawView() {
    const AirRefundOrder& r = airRefundOrder_;
    const std::string& sym = r.moneyCodeDisplay;
    const ui::Color orange{1.0, 0.5, 0.0, 1};
    // Captions and values are parallel lists joined by index, so a new line needs an entry at the
    // same place in both, along with a larger loop bound and more labels.
    const std::pair<const char*, const char*> captions[] = {
        {"04001", "退票总金额:"}, {"04002", "机票价格:"},  {"04003", "产品费用:"},
        {"04004", "航意险:"},     {"04005", "机票取消险:"}, {"04006", "机场/燃油费:"},
        {"04007", "其它税费:"},   {"04008", "扣除费用:"},  {"04009", "实退费用:"}};
    // Each amount carries the currency symbol. The sixth entry joins two amounts and repeats the
    // symbol, as in "¥50 / ¥30".
    const std::string values[] = {sym + r.allRetMoney,
                                  sym + r.retTktMoney,
                                  sym + r.retXFee,
                                  sym + r.retInsMoney,
                                  sym + r.qxxFy,
                                  sym + r.retPortMoney + " / " + sym + r.retFuelMoney,
                                  sym + r.retOtherFy,
                                  sym + r.deductionText(),
                                  sym + r.retRealMoney};
    // i = 0 fills labels 1 and 2, i = 8 fills labels 17 and 18, which leaves label 19 for the
    // note.
    for (int i = 0; i < 9; ++i) {
        label(2 * i + 1)->setText(confirmRefundText(captions[i].first, captions[i].second));
        label(2 * i + 2)->setText(values[i]);
    }
    label(1)->setTextColor(orange);
    label(2)->setTextColor(orange);
    label(19)->setText(confirmRefundText("04010", "如您有任何疑问，请致电24小时服务热线4000-123-456"));
}

void ConfirmRefundViewController::refund() {
    ProgressIndicator::showDialWithView(view());
    // The callbacks hold the screen weakly, so a reply that arrives after it is gone does nothing
    // and a pending request does not keep it alive.
    auto weak = std::weak_ptr(selfAs<ConfirmRefundViewController>());
    AirOrderServiceDataCenter::sharedInstance()->ticketOrderDishonour(
        orderHeadIds_, orderNo_,
        [weak](const std::string&) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            auto alert = std::make_shared<ui::AlertView>(confirmRefundText("02001", "提示"),
                                                         confirmRefundText("04013", "您提交的退票申请成功!"), s,
                                                         confirmRefundText("02004", "确定"));
            // The tag is how clickedButtonAtIndex recognises this alert as the one that ends the
            // screen.
            alert->setTag(kAppliedTag);
            alert->show();
        },
        [weak](const std::string& text) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            // An empty failure text raises no alert; the dial just disappears.
            if (!text.empty()) Notify::showAlertDialog({}, text);
        });
}

void ConfirmRefundViewController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    if (index != 0 || alert.tag() != kAppliedTag) return;
    // The navigation controller can be null once the screen is out of the stack, and then there is
    // nothing to return from.
    if (auto nav = navigationController()) AirOrderListViewController::returnToOrderList(*nav, true);
}
