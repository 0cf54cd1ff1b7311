#include "classes/express/DeliveryResultViewController.h"

#include "classes/common/InternationalUtil.h"
#include "classes/express/MyExpressesViewController.h"
#include "classes/shell/home/RootViewController.h"
#include "platform/ui/Application.h"

DeliveryResultViewController::DeliveryResultViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {}

std::string DeliveryResultViewController::descriptionText() {
    const std::string fallback =
        std::string("我们将尽快审核您提交的申请，并短信通知您申请结果。同时您也可以在 <a href='") + kMyExpressesLink +
        "'>[我的快件]</a> 中查询状态。如您有任何问题，请咨询岚羽航空24小时服务热线：<a href='" + kHotlineLink + "'>[" +
        RootViewController::hotlineNumber() + "]</a>";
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
    if (url == kMyExpressesLink) pushIfOnTop(std::make_shared<MyExpressesViewController>("MyExpressesViewController"));
    else if (url == kHotlineLink) phoneCallClick();
}

void DeliveryResultViewController::phoneCallClick() {
    auto sheet = std::make_shared<ui::ActionSheet>(
        localized("trip_home_controller_00001", "24小时服务热线"), selfAs<DeliveryResultViewController>(),
        localized("trip_home_controller_00002", "取消"), "",
        std::vector<std::string>{localized("trip_home_controller_00003", "拨打电话：" + RootViewController::hotlineNumber())});
    sheet->showInView(view());
}

void DeliveryResultViewController::clickedButtonAtIndex(ui::ActionSheet&, int index) {
    if (index == 0) ui::Application::shared().openURL("tel://" + RootViewController::hotlineDialNumber());
}
