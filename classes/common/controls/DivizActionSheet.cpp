/*
 * Turns the platform's action sheet into a frame with its own button bar and content view. The
 * constructor adds blank buttons for height and builds both views, but attachChildren links them
 * in later, once a shared pointer owns the sheet. A tap on cancel or confirm finds the sheet
 * through the view tree; docancel or done then informs the action sheet's delegate and dismisses
 * with index 0 or 1. flatStyle selects the measures and colours for version 7 and later.
 */
#include "classes/common/controls/DivizActionSheet.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/HeaderStripImage.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"

namespace {
bool flatStyle() { return ui::Device::systemVersionNumber() >= 7.0; }
const ui::Color kBlue = ui::Color::rgb(0, 108, 216);

// Reaches the sheet through the button's parents, so that a button kept elsewhere never calls
// into a sheet that is gone.
std::shared_ptr<DivizActionSheet> owningSheet(ui::View& v) {
    // The result is null while the bar is not attached to a sheet, and the tap handlers then do
    // nothing.
    for (auto p = v.superview(); p; p = p->superview())
        if (auto s = std::dynamic_pointer_cast<DivizActionSheet>(p)) return s;
    return nullptr;
}
} // namespace

DivizActionSheet::DivizActionSheet(unsigned height, const std::string& sheetTitle) {
    rightButtonClickHidden_ = true;
    // Counted in signed numbers: a height below the bar adds no blank buttons (an unsigned
    // difference would wrap into billions of them).
    const long long h = height;
    // A height of 300 gives (300 - 23) / 44 = 6 blanks in the flat style and (300 - 44) / 53 = 4
    // in the older one.
    const long long blanks = flatStyle() ? (h - 23) / 44 : (h - 44) / 53;
    for (long long i = 0; i < blanks; ++i) addButton(" ");

    // Also creates title_, so it has to run before setTitleButton at the end of the constructor.
    toolBar_ = myToolBarCustom({0, 0, 320, 44});
    // Cancel and confirm are added after the title, which spans the whole bar, and therefore lie
    // on top of it.
    myToolBarAddBut(*toolBar_);

    if (flatStyle()) {
        // For a height of 300 the content view is 256 points high here and 262 in the older style.
        view_ = std::make_shared<ui::View>(ui::Rect(0, 30, 320, static_cast<double>(h - 44)));
        view_->setBackgroundColor(ui::Color::white());
        setBackgroundColor(ui::Color::white());
    } else {
        view_ = std::make_shared<ui::View>(ui::Rect(0, 38, 320, static_cast<double>(h - 38)));
        view_->setBackgroundColor(ui::Color::rgb(239, 239, 244)); // the grouped-table background
    }
    view_->setTag(kContentTag);
    setTitleButton(sheetTitle);
}

void DivizActionSheet::attachChildren() {
    if (weak_from_this().expired()) return; // not owned yet
    // The superview checks make repeated calls harmless; both presenting and hiddenOtherUI come
    // through here.
    if (!toolBar_->superview()) addSubview(toolBar_);
    if (!view_->superview()) addSubview(view_);
}

void DivizActionSheet::notifyWillPresent() {
    attachChildren();
    ui::ActionSheet::notifyWillPresent();
}

double DivizActionSheet::getDivizActionSheetLine(double contentHeight) {
    // Adds 94 to the content height and rounds up to the next step: 100 gives 194 and so 234, 340
    // gives exactly 434, and anything larger gives 484.
    const double x = contentHeight + 44 + 50;
    if (x <= 0) return 84;
    for (double step = 84; step <= 434; step += 50)
        if (x <= step) return step;
    return 484;
}

std::shared_ptr<ui::View> DivizActionSheet::myToolBarCustom(ui::Rect frame) {
    auto bar = std::make_shared<ui::View>(frame);
    bar->setBackgroundColor(ui::Color::clear());
    bar->setTag(kBarTag);
    title_ = std::make_shared<ui::Button>(ui::Rect({0, 0}, frame.size));
    title_->setTag(kTitleTag);
    title_->titleLabel()->setFont(ui::Font::system(18));
    // Without touches the title button acts as a plain label.
    title_->setUserInteractionEnabled(false);
    if (flatStyle()) {
        title_->setBackgroundColor(ui::Color::rgb(217, 217, 217));
    } else {
        title_->setBackgroundImage(HeaderStripImage::image(frame.size));
    }
    bar->addSubview(title_);
    return bar;
}

void DivizActionSheet::myToolBarAddBut(ui::View& bar) {
    const double b = bar.frame().height();
    // A bar of up to 44 points leaves 2 points above and below its buttons; in a higher bar they
    // stay at 44 and are centred. A height of 44 gives c = 40 and y = 2, a height of 60 gives c =
    // 44 and y = 8.
    const double c = b <= 44 ? b - 4 : 44;
    const double y = (b - c) / 2;
    auto make = [&](ui::Rect frame, int tag, const std::string& title, ui::ContentHorizontalAlignment align) {
        auto button = std::make_shared<ui::Button>(frame);
        button->setTag(tag);
        button->setContentHorizontalAlignment(align);
        button->setTitle(title, ui::StateNormal);
        button->setTitle(title, ui::StateHighlighted);
        if (flatStyle()) {
            button->titleLabel()->setFont(ui::Font::system(18));
            button->setTitleColor(kBlue, ui::StateNormal);
        } else {
            button->titleLabel()->setFont(ui::Font::system(14));
        }
        bar.addSubview(button);
        return button;
    };
    cancel_ = make({10, y, 80, c}, kCancelTag, localized("trip_flights_controller_normal_order_BirthdayPicker_01000", "取消"),
                   ui::ContentHorizontalAlignment::Left);
    confirm_ = make({bar.frame().width() - 90, y, 80, c}, kConfirmTag,
                    localized("trip_flights_controller_normal_order_BirthdayPicker_01001", "確定"),
                    ui::ContentHorizontalAlignment::Right);
    // The handler captures nothing and looks up the sheet when tapped. Capturing a shared pointer
    // to the sheet would form a cycle, since the sheet owns this button.
    confirm_->addAction(ui::TouchUpInside, [](ui::Control& sender) {
        if (auto sheet = owningSheet(sender)) sheet->done();
    });
    cancel_->addAction(ui::TouchUpInside, [](ui::Control& sender) {
        if (auto sheet = owningSheet(sender)) sheet->docancel();
    });
}

void DivizActionSheet::setTitleButton(const std::string& title) {
    title_->setTitle(title, ui::StateNormal);
    if (flatStyle()) title_->setTitleColor(kBlue, ui::StateNormal);
}

void DivizActionSheet::showBarLeftButton(bool left, bool right) {
    // The arguments say what to show, hence the negation.
    cancel_->setHidden(!left);
    confirm_->setHidden(!right);
}

std::shared_ptr<ui::Button> DivizActionSheet::getButtonAdIndex(int index) const {
    switch (index) {
    case 0: return cancel_;
    case 1: return confirm_;
    case 2: return title_;
    default: return nullptr;
    }
}

// Returns the first control the caller put into the content view, or null while that view is
// empty.
std::shared_ptr<ui::View> DivizActionSheet::getDivizActionBaseView() const {
    const auto& subs = view_->subviews();
    return subs.empty() ? nullptr : subs.front();
}

void DivizActionSheet::hiddenOtherUI() {
    // Attaching first makes sure the bar and content view are among the subviews; they only lose
    // their background, while the others are hidden.
    attachChildren();
    for (const auto& sub : subviews()) {
        if (sub == toolBar_ || sub == view_) {
            sub->setBackgroundColor(ui::Color::clear());
        } else {
            sub->setHidden(true);
        }
    }
}

void DivizActionSheet::done() {
    // Keeps the sheet alive to the end of the method, as the delegate may release the last other
    // reference during its call.
    auto keep = selfAs<DivizActionSheet>();
    if (auto d = delegate()) d->clickedButtonAtIndex(*this, 1);
    // With the flag off, the sheet stays open after confirm and the delegate can close it itself.
    // docancel ignores the flag and always dismisses.
    if (rightButtonClickHidden_) dismissWithClickedButtonIndex(1, true);
}

void DivizActionSheet::docancel() {
    auto keep = selfAs<DivizActionSheet>();
    if (auto d = delegate()) d->clickedButtonAtIndex(*this, 0);
    dismissWithClickedButtonIndex(0, true);
}
