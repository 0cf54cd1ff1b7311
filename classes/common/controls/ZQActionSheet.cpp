/*
 * Slides a panel with an optional header and caller-supplied content up from the bottom of the
 * screen over a dimmed backdrop. The constructor builds the header, addContentView grows the panel
 * below it, and showInView attaches the sheet and animates the panel to the height gathered so
 * far. Header buttons report to the delegate by their tag, and each way of closing ends in hideMe,
 * which slides the panel out and removes the sheet. Content therefore has to be added before the
 * sheet is shown.
 */
#include "classes/common/controls/ZQActionSheet.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/HeaderStripImage.h"
#include "classes/common/controls/HostWindow.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace {
constexpr double kButtonWidth = 80;

// Header background and text colour both hang on this test, so they change together.
bool flatStyle() { return ui::Device::systemVersionNumber() >= 7.0; }
ui::Color headerTextColor() { return flatStyle() ? ui::Color::rgb(0, 108, 216) : ui::Color::white(); }
} // namespace

ZQActionSheet::ZQActionSheet(const std::string& title, const std::shared_ptr<ZQActionSheetDelegate>& delegate,
                             bool showCancel, bool showConfirm)
    : ui::View(ui::Screen::bounds()) {
    const ui::Rect screen = ui::Screen::bounds();
    setBackgroundColor(ui::Color::black().withAlpha(0.3));
    setUserInteractionEnabled(true);
    // The panel starts just below the screen's lower edge with no height; its real height is known
    // once the header has been made.
    backGroundView_ = std::make_shared<ui::View>(ui::Rect(0, screen.height(), screen.width(), 0));
    backGroundView_->setBackgroundColor(ui::Color::clear());
    createHeaderViewWithTitle(title, showCancel, showConfirm);
    backGroundView_->setFrame({0, screen.height(), screen.width(), zqActionSheetHeight_});
    if (delegate) delegate_ = delegate;
}

// The panel joins here and not in the constructor, because a child is linked through its parent's
// shared handle, which does not exist during construction.
void ZQActionSheet::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    if (!backGroundView_->superview()) addSubview(backGroundView_);
}

void ZQActionSheet::createHeaderViewWithTitle(const std::string& title, bool showCancel, bool showConfirm) {
    // With nothing to show there is no header, and the content later starts at the very top of the
    // panel.
    if (title.empty() && !showCancel && !showConfirm) return;
    const double width = ui::Screen::bounds().width();
    headerView_ = std::make_shared<ui::View>(ui::Rect(0, 0, width, kHeaderHeight));
    if (flatStyle()) {
        headerView_->setBackgroundColor(ui::Color::rgb(217, 217, 217));
    } else {
        auto picture = std::make_shared<ui::ImageView>(headerView_->bounds());
        picture->setImage(HeaderStripImage::image(headerView_->bounds().size));
        headerView_->addSubview(picture);
    }
    backGroundView_->addSubview(headerView_);
    zqActionSheetHeight_ += kHeaderHeight;
    if (!title.empty()) creatTitleLabelWith(title, *headerView_);
    // Cancel has to be made before confirm: headerButton numbers the buttons in the order they are
    // made, and clickOnButtonWith expects cancel at 0 and confirm at 1.
    if (showCancel) creatCancelButtonWith(*headerView_);
    if (showConfirm) creatDestructiveButtonWith(*headerView_);
}

void ZQActionSheet::creatTitleLabelWith(const std::string& title, ui::View& superview) {
    isHadTitle_ = true;
    // Leaves 80 points free on each side for the buttons; on a 320-point screen the title gets
    // 160.
    auto label = std::make_shared<ui::Label>(ui::Rect(80, 0, superview.frame().width() - 160, kHeaderHeight));
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::named("Arial", 18));
    label->setAdjustsFontSizeToFitWidth(true);
    // A long title shrinks from 18 points down to 10 at the least.
    label->setMinimumScaleFactor(10.0 / 18.0);
    label->setTextColor(headerTextColor());
    label->setText(title);
    superview.addSubview(label);
}

std::shared_ptr<ui::Button> ZQActionSheet::headerButton(ui::Rect frame, const std::string& title) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title, ui::StateNormal);
    button->titleLabel()->setFont(ui::Font::named("Arial", 18));
    button->setTitleColor(headerTextColor(), ui::StateNormal);
    // The running number serves as the button's identity when it is clicked.
    button->setTag(postionIndexNumber_++);
    // Reach the sheet through the button's parents, so that a button kept elsewhere never
    // calls into a sheet that is gone.
    button->addAction(ui::TouchUpInside, [](ui::Control& sender) {
        for (auto v = sender.superview(); v; v = v->superview()) {
            if (auto sheet = std::dynamic_pointer_cast<ZQActionSheet>(v)) {
                sheet->clickOnButtonWith(static_cast<ui::Button&>(sender));
                return;
            }
        }
    });
    return button;
}

void ZQActionSheet::creatCancelButtonWith(ui::View& superview) {
    isHadCancelButton_ = true;
    superview.addSubview(headerButton({0, 0, kButtonWidth, kHeaderHeight},
                                      localized("trip_flights_controller_normal_order_BirthdayPicker_01000", "取消")));
}

void ZQActionSheet::creatDestructiveButtonWith(ui::View& superview) {
    isHadDestructionButton_ = true;
    superview.addSubview(headerButton({superview.frame().width() - kButtonWidth, 0, kButtonWidth, kHeaderHeight},
                                      localized("trip_flights_controller_normal_order_BirthdayPicker_01001", "確定")));
}

// The view needs its final frame beforehand, as its lower edge sets the height of the body. With
// several views the one added last decides, so they should be added from top to bottom. A null
// view is ignored.
void ZQActionSheet::addContentView(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    const ui::Rect screen = ui::Screen::bounds();
    // The white body is made with the first content view and shared by later ones; it begins where
    // the header ends.
    if (!bodyView_) {
        double top = headerView_ ? headerView_->frame().maxY() : 0;
        bodyView_ = std::make_shared<ui::View>(ui::Rect(0, top, backGroundView_->frame().width(), 0));
        bodyView_->setBackgroundColor(ui::Color::white());
        backGroundView_->addSubview(bodyView_);
    }
    bodyView_->addSubview(view);
    ui::Rect body = bodyView_->frame();
    body.size.height = view->frame().maxY();
    bodyView_->setFrame(body);
    // Header and body together: a 216-point view at y 0 makes the panel 216 points higher than the
    // header. The panel stays below the screen until showInView moves it.
    zqActionSheetHeight_ = body.y() + body.height();
    backGroundView_->setFrame({0, screen.height(), screen.width(), zqActionSheetHeight_});
}

// The view passed in is not used: the sheet goes onto the root view of the host window, and
// without a window or root controller nothing happens.
void ZQActionSheet::showInView(const std::shared_ptr<ui::View>&) {
    auto window = HostWindow::get();
    auto root = window ? window->rootViewController() : nullptr;
    if (!root) return;
    // Adding the sheet calls didMoveToSuperview, which attaches the panel, so this has to precede
    // the animation.
    root->view()->addSubview(selfAs<ui::View>());
    const ui::Rect screen = ui::Screen::bounds();
    auto panel = backGroundView_;
    const double height = zqActionSheetHeight_;
    // With a 480-point screen and a 260-point panel, the top edge moves from 480 up to 220.
    ui::Animation::animate(kAnimationDuration, [panel, screen, height] {
        panel->setFrame({0, screen.height() - height, screen.width(), height});
    });
}

// The delegate hears the specific call first, then the general one with the index. The sheet
// closes afterwards whether or not a delegate is left.
void ZQActionSheet::clickOnButtonWith(ui::Button& button) {
    auto keep = selfAs<ZQActionSheet>(); // the delegate may drop its reference to the sheet
    const int index = button.tag();
    if (auto d = delegate_.lock()) {
        if (isHadDestructionButton_ && index == 1) d->didClickOnDestructiveButton();
        if (isHadCancelButton_ && index == 0) d->didClickOnCancelButton();
        d->actionSheet(*this, index);
    }
    hideMe();
}

// Closes the sheet from code as if confirmed: the delegate gets index 1 through the general call,
// but not didClickOnDestructiveButton.
void ZQActionSheet::done() {
    auto keep = selfAs<ZQActionSheet>();
    if (auto d = delegate_.lock()) d->actionSheet(*this, 1);
    hideMe();
}

// The panel slides down while the whole sheet fades. Removal waits for the end of the animation,
// or the sheet would vanish at once.
void ZQActionSheet::hideMe() {
    const ui::Rect screen = ui::Screen::bounds();
    auto panel = backGroundView_;
    std::weak_ptr<ui::View> weak = selfAs<ui::View>();
    ui::Animation::animate(
        kAnimationDuration,
        [this, panel, screen] {
            panel->setFrame({0, screen.height(), screen.width(), 0});
            setAlpha(0);
        },
        [weak](bool) {
            // The weak handle lets the sheet go early; if it is gone by now there is nothing to
            // remove.
            if (auto self = weak.lock()) self->removeFromSuperview();
        });
}

// The label is returned unattached, with a fixed height of 36; the caller supplies the width of
// its picker column.
std::shared_ptr<ui::View> ZQActionSheet::pickerRowLabel(const std::string& text, double width) {
    auto label = std::make_shared<ui::Label>(ui::Rect(0, 0, width, 36));
    label->setText(text);
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::boldSystem(18));
    return label;
}
