/*
 * Builds two rows, each with a hidden tick, and turns the ticks into one number when the traveller
 * saves. Touches reach onCheckClick, which flips a flag together with its tick, or onSave, which
 * reads both flags. Saving then goes from the main queue to a global one for the delegate's work,
 * and back to the main queue to clear the indicator and leave.
 */
#include "classes/travel/TRPreOrderAddViewController.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/travel/TRScreenKit.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"

TRPreOrderAddViewController::TRPreOrderAddViewController() : MyNavigationViewController("TRPreOrderAddViewController") {
    setTitle(localized("trip_Travel_TRPreOrderAddViewController_03001", "预设清单"));
}

void TRPreOrderAddViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    std::weak_ptr<TRPreOrderAddViewController> weak = selfAs<TRPreOrderAddViewController>();
    travelui::setRightButton(*this, localized("trip_Travel_TRPreOrderAddViewController_03002", "确定"), 40, 30, [weak] {
        if (auto s = weak.lock()) s->onSave();
    });
    // Fills the caller's image pointer through the reference, so that onCheckClick can later show
    // or hide that tick. The button goes in last and covers the full 320 by 50 row, which puts it
    // above the label and the tick to take the touch.
    auto row = [&](double y, int tag, const std::string& caption, std::shared_ptr<ui::ImageView>& check) {
        auto v = std::make_shared<ui::View>(ui::Rect(0, y, 320, 50));
        auto label = std::make_shared<ui::Label>(ui::Rect(20, 0, 240, 50));
        label->setText(caption);
        v->addSubview(label);
        check = std::make_shared<ui::ImageView>(ui::Image::named("tr_thing_check"));
        check->setFrame(ui::Rect(280, 17, 23, 16));
        check->setHidden(true);
        v->addSubview(check);
        auto control = std::make_shared<ui::Button>(ui::Rect(0, 0, 320, 50));
        control->setTag(tag);
        control->setAccessibilityLabel(caption);
        // Holds the controller weakly: its own view tree keeps this action, so a strong pointer
        // would keep the screen alive for good.
        control->addAction(ui::TouchUpInside, [weak, tag] {
            if (auto s = weak.lock()) s->onCheckClick(tag);
        });
        v->addSubview(control);
        view()->addSubview(v);
        return v;
    };
    viewFirst = row(0, 0, localized("trip_Travel_TRPreOrderAddViewController_03004", "国内游预设清单"), imageViewCheck1);
    viewSecond = row(50, 1, localized("trip_Travel_TRPreOrderAddViewController_03005", "出境游预设清单"), imageViewCheck2);
    viewSecond->setBackgroundColor(ui::Color::rgb(245, 245, 245));
    isConfirm_ = false;
}

void TRPreOrderAddViewController::onCheckClick(int tag) {
    bool& flag = tag == 0 ? bCheck1_ : bCheck2_;
    flag = !flag;
    (tag == 0 ? imageViewCheck1 : imageViewCheck2)->setHidden(!flag);
}

void TRPreOrderAddViewController::onSave() {
    if (isConfirm_) return;
    if (!bCheck1_ && !bCheck2_) {
        ui::Toast::show(localized("trip_Travel_TRPreOrderAddViewController_03003", "请选择预设清单!"));
        return;
    }
    // Marked before the work is queued: a second touch meanwhile does nothing.
    isConfirm_ = true;
    // Both ticks give 2, the first alone 0, the second alone 1; no tick has already returned
    // above.
    const int choice = bCheck1_ && bCheck2_ ? 2 : (bCheck1_ ? 0 : 1);
    ProgressIndicator::showDialWithWindow(ui::Application::shared().keyWindow());
    std::weak_ptr<TRPreOrderAddViewController> weak = selfAs<TRPreOrderAddViewController>();
    auto target = delegate;
    foundation::Dispatch::globalAsync([weak, target, choice] {
        if (auto d = target.lock()) d->onSavePreOrder(choice);
        foundation::Dispatch::mainAsync([weak] {
            // Hidden before the controller is looked up, so the indicator goes away even when the
            // screen is already gone.
            ProgressIndicator::hideDialWithView(nullptr);
            auto self = weak.lock();
            if (!self) return;
            if (auto nav = self->navigationController()) nav->pop(true);
        });
    });
}
