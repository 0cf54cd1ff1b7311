/*
 * Shows the result of a taxi booking: the order number from the shared booking state, a hint with
 * two links, and a share button. A tapped link comes back through the label's delegate call and
 * either opens the bookings list or raises a sheet that offers to dial the hotline. Going back
 * tries the taxi home screen first.
 */
#include "classes/services/taxi/BookTaxiSuccessVC.h"

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Url.h"
#include "classes/services/taxi/BookTaxiModel.h"
#include "classes/services/taxi/HomeBookTaxiVC.h"
#include "classes/services/taxi/MyBookTaxiVC.h"
#include "classes/web/COShareView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"

BookTaxiSuccessVC::BookTaxiSuccessVC(std::string nibName) : MyNavigationViewController(std::move(nibName)) {}

std::string BookTaxiSuccessVC::shareText() {
    // The download address is appended outside the localized text, so translations need not carry
    // it.
    return localized("trip_taxi_controller_BookSuccess_040013",
                     "岚羽航空手机客户端新推出机场预约打车服务，预约成功还有话费相送，快来试试吧！客户端下载地址：") +
           Url::appendToMWebRootUrl("download.html");
}

void BookTaxiSuccessVC::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto self = selfAs<BookTaxiSuccessVC>();
    const double top = getScreenHeightS();
    setTitle(localized("trip_taxi_controller_BookSuccess_04000", "预约成功"));
    ltitleHit_ = std::make_shared<ui::Label>(ui::Rect(27, top + 60, 280, 24));
    ltitleHit_->setText(localized("trip_taxi_controller_BookSuccess_04001", "恭喜您,预约提交成功!"));
    lorderNumber_ = std::make_shared<ui::Label>(ui::Rect(27, top + 100, 280, 30));
    lorderNumber_->setAccessibilityIdentifier("taxiOrderNumber");
    // Read once here, so the booking state must hold the order number before this view loads.
    lorderNumber_->setText(BookTaxiModel::shareInstance()->orderNumber);
    view()->addSubview(ltitleHit_);
    view()->addSubview(lorderNumber_);

    auto shareBtn = std::make_shared<ui::Button>(ui::Rect(0, 0, 50, 44));
    shareBtn->setTitle(localized("trip_taxi_controller_BookSuccess_04002", "分享"));
    shareBtn->addAction(ui::TouchUpInside, ifAlive(self, &BookTaxiSuccessVC::share));
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(shareBtn));

    // The links are built from the same constants that the tap handler compares with; a localized
    // text must use those exact values for its links to work.
    const std::string fallback = std::string("稍后您将收到短信，告知是否约到出租车。您也可以在 <a href='") + kBookingsLink +
                                 "'>[我的预约]</a> 中查看预约状态。如有疑问，请拨打约车服务热线：<a href='" +
                                 kHotlineLink + "'>[" + kHotline + "]</a>";
    const std::string hint = localized("trip_taxi_controller_BookSuccess_04005", fallback);
    // A screen height of 480 leaves 480 - 20 - 220 = 240 for the hint. At 240 or less nothing
    // would be left, so the height falls back to 100.
    const double height = getScreenHeight() - 20 - 220;
    hint_ = std::make_shared<RichTextLabel>(ui::Rect(27, 220, 280, height > 0 ? height : 100));
    hint_->setNumberOfLines(0);
    hint_->setContent(hint, ui::Font::system(14), ui::Color::black(), ui::Color{0, 0.42, 0.85, 1}, false);
    hint_->setDelegate(self);
    view()->addSubview(hint_);
}

void BookTaxiSuccessVC::share() { COShareView::showShareViewContent(shareText()); }

void BookTaxiSuccessVC::richTextLabelClickLink(RichTextLabel&, const std::string& url) {
    // Matches the whole link text; any other link is ignored.
    if (url == kBookingsLink) pushIfOnTop(std::make_shared<MyBookTaxiVC>("MyBookTaxiVC"));
    else if (url == kHotlineLink) phoneCallClick();
}

void BookTaxiSuccessVC::phoneCallClick() {
    auto sheet = std::make_shared<ui::ActionSheet>(
        localized("trip_taxi_controller_BookSuccess_040014", "24小时服务热线"), selfAs<BookTaxiSuccessVC>(),
        localized("trip_taxi_controller_BookSuccess_04009", "取消"), "",
        std::vector<std::string>{localized("trip_taxi_controller_BookSuccess_040015", "拨打电话:") + kHotline});
    sheet->showInView(view());
}

void BookTaxiSuccessVC::clickedButtonAtIndex(ui::ActionSheet&, int index) {
    // Index 0 is the dial choice, and other indexes do nothing. The number dialled is a separate
    // constant from the one displayed, so change both together.
    if (index == 0) ui::Application::shared().openURL(std::string("tel://") + kHotlineDial);
}

void BookTaxiSuccessVC::backPrePage(ui::View* sender) {
    // Does nothing unless this screen is on top, so a repeated tap cannot pop a screen that has
    // already been left.
    if (!isOnTop()) return;
    // The base class's back step runs only when popBackTo reports false.
    if (!HomeBookTaxiVC::popBackTo(*this)) MyNavigationViewController::backPrePage(sender);
}
