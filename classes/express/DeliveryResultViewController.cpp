/*
 * Fills the result screen once in viewDidLoad, so the order number has to be set before the view
 * loads. Taps on the text's links come back through richTextLabelClickLink, which either pushes
 * the list of applications or opens the hotline sheet. That sheet reports its button to
 * clickedButtonAtIndex, since this controller is passed as its delegate.
 */
#include "classes/express/DeliveryResultViewController.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/HotlineSheet.h"
#include "classes/express/MyExpressesViewController.h"
#include "platform/ui/Application.h"

DeliveryResultViewController::DeliveryResultViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {}

// Both hrefs are written from the same constants that richTextLabelClickLink compares with. A
// translation stored under this key needs the same two addresses, or its links would match neither
// branch.
std::string DeliveryResultViewController::descriptionText() {
    const std::string fallback =
        std::string("我们将尽快审核您提交的申请，并短信通知您申请结果。同时您也可以在 <a href='") + kMyExpressesLink +
        "'>[我的快件]</a> 中查询状态。如您有任何问题，请咨询岚羽航空24小时服务热线：<a href='" + kHotlineLink + "'>[" +
        HotlineSheet::number() + "]</a>";
    return localized("trip_expressdelivery_controller_010038", fallback);
}

void DeliveryResultViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    view()->setExclusiveTouch(true);
    setTitle(localized("trip_expressdelivery_controller_010034", "提交成功"));
    const double top = getScreenHeightS();

    remindLabel_ = std::make_shared<ui::Label>(ui::Rect(15, top + 20, 290, 24));
    remindLabel_->setFont(ui::Font::named("Arial", 17));
    remindLabel_->setText(localized("trip_expressdelivery_controller_010036", "恭喜您，申请提交成功！"));
    view()->addSubview(remindLabel_);

    numberLabel_ = std::make_shared<ui::Label>(ui::Rect(15, top + 54, 290, 30));
    numberLabel_->setAccessibilityIdentifier("orderNumber");
    numberLabel_->setText(localized("trip_expressdelivery_controller_010037", "运单号") + "  " + orderNumber_);
    numberLabel_->layer().setBorderWidth(1);
    numberLabel_->layer().setBorderColor(ui::Color::clear());
    numberLabel_->layer().setCornerRadius(3);
    view()->addSubview(numberLabel_);

    descriptionView_ = std::make_shared<RichTextLabel>(ui::Rect(15, top + 94, 290, 120));
    descriptionView_->setNumberOfLines(0);
    descriptionView_->setContent(descriptionText(), ui::Font::named("Arial", 14), ui::Color::black(),
                                 ui::Color::rgb(0, 108, 216), false);
    descriptionView_->setDelegate(selfAs<DeliveryResultViewController>());
    descriptionView_->setExclusiveTouch(true);
    descriptionView_->setAccessibilityIdentifier("expressResultText");
    view()->addSubview(descriptionView_);
}

void DeliveryResultViewController::richTextLabelClickLink(RichTextLabel&, const std::string& url) {
    // The comparison is of characters, not pointers, because url is a std::string. An address that
    // equals neither constant does nothing.
    if (url == kMyExpressesLink) pushIfOnTop(std::make_shared<MyExpressesViewController>("MyExpressesViewController"));
    else if (url == kHotlineLink) phoneCallClick();
}

void DeliveryResultViewController::phoneCallClick() { HotlineSheet::show(view(), selfAs<DeliveryResultViewController>()); }

// The index goes on unchanged, so what a button does is decided in HotlineSheet.
void DeliveryResultViewController::clickedButtonAtIndex(ui::ActionSheet&, int index) { HotlineSheet::clicked(index); }
