/*
 * Shows one tip as a page that is laid out once, when the view loads, so setParams must be called
 * before that.
 */
#include "classes/travel/TRHintDetailVC.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"

void TRHintDetailVC::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(localized("trip_Travel_TRHintDetailVC_06001", "旅行贴士详情"));
    if (StringUtil::isEmpty(params_.value_or(""))) {
        auto label = std::make_shared<ui::Label>(ui::Rect(60, 100, 200, 20));
        label->setFont(ui::Font::system(14));
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setText(localized("trip_Travel_TRHintDetailVC_06002", "暂无旅行贴示内容"));
        view()->addSubview(label);
        // Leaving here also guards the lines below, which read params_ without asking whether it
        // holds a value.
        return;
    }
    const auto screen = ui::Screen::bounds();
    // On a 320 by 568 screen this gives a text area 280 wide and 494 high.
    auto text = std::make_shared<ui::TextView>(ui::Rect(20, 10, screen.width() - 40, screen.height() - 74));
    text->setEditable(false);
    text->setFont(ui::Font::system(18));
    text->setTextAlignment(ui::TextAlignment::Left);
    text->setShowsVerticalScrollIndicator(false);
    text->setText("    " + *params_);
    view()->addSubview(text);
}
