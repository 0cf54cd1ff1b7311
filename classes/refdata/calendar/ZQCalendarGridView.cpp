/*
 * Builds the date picker's views and passes what the user does to weakly held delegates. A day
 * cell or month header comes from viewFromNib, which creates the object and then its subviews; a
 * tap on a button goes through its action to the delegate. A cell takes its texts, colours and
 * tappability from its fields during layout, so a changed field shows only after the next layout
 * pass. The scroll view hands raw touches on, and the border view draws the header's frame and
 * arrows.
 */
#include "classes/refdata/calendar/ZQCalendarGridView.h"

#include "classes/common/controls/ZQCircleView.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/PanGestureRecognizer.h"

namespace {
const ui::Color kCalendarBlue = ui::Color::rgb(109, 163, 213);

// The cell's tap target also lets its touches go on to the grid, so that a swipe that starts on
// a day that can be chosen still has its duration measured.
class MaskButton : public ui::Button {
public:
    using ui::Button::Button;
    // The button handles each touch first and then forwards it. All four phases are forwarded
    // alike, so the receiver that sees a touch begin also sees it end or be cancelled.
    void touchesBegan(const ui::Touches& t) override {
        ui::Button::touchesBegan(t);
        if (auto n = nextResponder()) n->touchesBegan(t);
    }
    void touchesMoved(const ui::Touches& t) override {
        ui::Button::touchesMoved(t);
        if (auto n = nextResponder()) n->touchesMoved(t);
    }
    void touchesEnded(const ui::Touches& t) override {
        ui::Button::touchesEnded(t);
        if (auto n = nextResponder()) n->touchesEnded(t);
    }
    void touchesCancelled(const ui::Touches& t) override {
        ui::Button::touchesCancelled(t);
        if (auto n = nextResponder()) n->touchesCancelled(t);
    }
};
} // namespace

// ---- day cell

ZQCalendarGridView::ZQCalendarGridView(ui::Rect frame) : ui::View(frame) {}

// Kept apart from the constructor because shared_from_this works only once a shared_ptr owns the
// object, which viewFromNib sees to.
void ZQCalendarGridView::build() {
    titleLabel_ = std::make_shared<ui::Label>(ui::Rect{0, 12, 44, 16});
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setFont(ui::Font::system(13));
    subTitleLabel_ = std::make_shared<ui::Label>(ui::Rect{0, 24, 44, 14});
    subTitleLabel_->setTextAlignment(ui::TextAlignment::Center);
    subTitleLabel_->setFont(ui::Font::system(10));
    circleView_ = std::make_shared<ZQCircleView>(ui::Rect{37, 3, 4, 4});
    maskButton_ = std::make_shared<MaskButton>(bounds());
    // The cell owns the button and the button keeps the action, so capturing a shared_ptr here
    // would form a cycle and the cell would never be freed.
    std::weak_ptr<ZQCalendarGridView> self = std::static_pointer_cast<ZQCalendarGridView>(shared_from_this());
    maskButton_->addAction(ui::TouchUpInside, [self] {
        if (auto s = self.lock()) s->maskButtonTouched();
    });
    addSubview(titleLabel_);
    addSubview(subTitleLabel_);
    addSubview(circleView_);
    // Added last so that it lies above the labels and the dot and receives the taps.
    addSubview(maskButton_);
    selectedEanable_ = true;
}

std::shared_ptr<ZQCalendarGridView> ZQCalendarGridView::viewFromNib() {
    auto cell = std::make_shared<ZQCalendarGridView>();
    cell->build();
    return cell;
}

std::shared_ptr<ZQCalendarGridView> ZQCalendarGridView::viewFromNibWithIdentifier(const std::string& identifier) {
    auto cell = viewFromNib();
    cell->setIdentifier(identifier);
    return cell;
}

void ZQCalendarGridView::maskButtonTouched() {
    if (auto d = delegate_.lock()) d->calendarGridViewDidSelectGrid(*this);
}

void ZQCalendarGridView::layoutSubviews() {
    // A cell made through its constructor alone has no subviews yet, so there is nothing to lay
    // out.
    if (!titleLabel_) return;
    circleView_->setHidden(!(calDay_ && calDay_->isFestivalDay()));
    // The day number is filled in only while the title is empty. A cell that is given another day
    // keeps the old number unless its title is set or cleared as well.
    if (title_.empty() && calDay_) title_ = std::to_string(calDay_->getDay());
    // An absent subtitle becomes an empty one, so it can be dereferenced below.
    if (!subTitle_) subTitle_ = std::string();
    ui::Rect titleFrame = titleLabel_->frame();
    // With a subtitle, the 16-point title moves up to y 8 and ends at 24, just where the subtitle
    // starts. Without one it sits at 12, the middle of a 40-point cell.
    titleFrame.origin.y = subTitle_->empty() ? 12 : 8;
    titleLabel_->setFrame(titleFrame);
    titleLabel_->setText(title_);
    subTitleLabel_->setText(*subTitle_);
    maskButton_->setFrame(bounds());
    // The tap target lies over the day's texts: it reads the day, so a finger on "22" is a
    // finger on the day.
    maskButton_->setAccessibilityLabel(title_);

    ui::Color text = ui::Color::white();
    bool dotBright = true;
    // Status 2 looks the same as a tappable day, with white text and a bright dot, but can't be
    // tapped. Status 1 is black and 0 light grey, both with a dimmed dot.
    switch (dayStauts_) {
    case 2: selectedEanable_ = false; break;
    case 1:
        selectedEanable_ = false;
        text = ui::Color::black();
        dotBright = false;
        break;
    case 0:
        selectedEanable_ = false;
        text = ui::Color::lightGray();
        dotBright = false;
        break;
    default: selectedEanable_ = true; break;
    }
    titleLabel_->setTextColor(text);
    subTitleLabel_->setTextColor(text);
    circleView_->setCircleEnable(dotBright);
    maskButton_->setUserInteractionEnabled(selectedEanable_);
}

// ---- month header

ZQCalendarViewHeaderView::ZQCalendarViewHeaderView(ui::Rect frame) : ui::View(frame) {}

void ZQCalendarViewHeaderView::build() {
    const double w = bounds().width();
    // The label fills the space between the two 40-point buttons with a point to spare on each
    // side: at a width of 314 it spans 41 to 273, and the next button starts at 274.
    monthLabel_ = std::make_shared<ui::Label>(ui::Rect{41, 0, w - 82, 30});
    monthLabel_->setTextAlignment(ui::TextAlignment::Center);
    monthLabel_->setTextColor(kCalendarBlue);
    previousMonthButton_ = std::make_shared<ui::Button>(ui::Rect{0, 0, 40, 30});
    previousMonthButton_->setAccessibilityIdentifier("previousMonth");
    nextMonthButton_ = std::make_shared<ui::Button>(ui::Rect{w - 40, 0, 40, 30});
    nextMonthButton_->setAccessibilityIdentifier("nextMonth");
    std::weak_ptr<ZQCalendarViewHeaderView> self =
        std::static_pointer_cast<ZQCalendarViewHeaderView>(shared_from_this());
    previousMonthButton_->addAction(ui::TouchUpInside, [self] {
        if (auto s = self.lock()) s->onPreviousMonthButtonTouched();
    });
    nextMonthButton_->addAction(ui::TouchUpInside, [self] {
        if (auto s = self.lock()) s->onNextMonthButtonTouched();
    });
    addSubview(monthLabel_);
    addSubview(previousMonthButton_);
    addSubview(nextMonthButton_);
}

std::shared_ptr<ZQCalendarViewHeaderView> ZQCalendarViewHeaderView::viewFromNib() {
    auto header = std::make_shared<ZQCalendarViewHeaderView>();
    header->build();
    return header;
}

void ZQCalendarViewHeaderView::setTitle(std::string title) {
    title_ = std::move(title);
    // The label exists only after build; before that the title is just stored.
    if (monthLabel_) monthLabel_->setText(title_);
}

void ZQCalendarViewHeaderView::onPreviousMonthButtonTouched() {
    // The delegate is held weakly, so a tap after it has gone does nothing.
    if (auto d = delegate_.lock()) d->calendarViewHeaderViewPreviousMonth(*this);
}

void ZQCalendarViewHeaderView::onNextMonthButtonTouched() {
    if (auto d = delegate_.lock()) d->calendarViewHeaderViewNextMonth(*this);
}

// ---- scroll view

void ZQCalendarScrollView::didMoveToWindow() {
    ui::ScrollView::didMoveToWindow();
    // Only drag recognisers are switched off; other kinds stay as they are.
    for (const auto& g : gestureRecognizers())
        if (std::dynamic_pointer_cast<ui::PanGestureRecognizer>(g)) g->setEnabled(false);
}

void ZQCalendarScrollView::touchesBegan(const ui::Touches& t) {
    // The scroll view's own handling runs first, then the calendar is told; the other three phases
    // keep the same order.
    ui::ScrollView::touchesBegan(t);
    if (auto d = calendarDelegate_.lock()) d->calendarSrollViewTouchesBegan(*this, t);
}

void ZQCalendarScrollView::touchesMoved(const ui::Touches& t) {
    ui::ScrollView::touchesMoved(t);
    if (auto d = calendarDelegate_.lock()) d->calendarSrollViewTouchesMoved(*this, t);
}

void ZQCalendarScrollView::touchesEnded(const ui::Touches& t) {
    ui::ScrollView::touchesEnded(t);
    if (auto d = calendarDelegate_.lock()) d->calendarSrollViewTouchesEnded(*this, t);
}

void ZQCalendarScrollView::touchesCancelled(const ui::Touches& t) {
    ui::ScrollView::touchesCancelled(t);
    if (auto d = calendarDelegate_.lock()) d->calendarSrollViewTouchesCancelled(*this, t);
}

// ---- header frame

void ZQCalendarHeaderBorderView::draw(ui::GraphicsContext& ctx, ui::Rect) {
    setBackgroundColor(ui::Color::clear());
    const double w = bounds().width();
    ctx.setStrokeColor(kCalendarBlue);
    ctx.setLineWidth(0.8);
    // Each call starts a separate stroke with moveTo, so no line joins it to the one before. The
    // plain lineTo calls after the first line carry on from its end to close the outer rectangle.
    auto line = [&](ui::Point a, ui::Point b) {
        ctx.moveTo(a);
        ctx.lineTo(b);
    };
    line({1, 1}, {w - 1, 1});
    ctx.lineTo({w - 1, 29});
    ctx.lineTo({1, 29});
    ctx.lineTo({1, 1});
    // The dividers at 41 and w - 41 match the inner edges of the header's 40-point buttons, so the
    // two layouts have to change together.
    line({41, 1}, {41, 29});
    line({w - 41, 1}, {w - 41, 29});
    // Left arrow: a shaft from the tip at (11, 15) and two barbs going back from the tip. The
    // right arrow mirrors it by replacing each x with w - x.
    line({11, 15}, {31, 15});
    line({11, 15}, {21, 5});
    line({11, 15}, {21, 25});
    line({w - 11, 15}, {w - 31, 15});
    line({w - 11, 15}, {w - 21, 5});
    line({w - 11, 15}, {w - 21, 25});
    ctx.strokePath();
}
