/*
 * Builds the views around a month calendar once and afterwards only moves, fills and hides them.
 * build has to run first, since the other instance methods use the views it makes; writeTexts then
 * supplies the captions. layout should come before showFestivals, because the list reads the
 * confirm bar's hidden state and the scroll view's frame, both set by layout. The static functions
 * need no views of the frame and decide how a date reads and whether a round trip may be
 * confirmed.
 */
#include "classes/refdata/calendar/CalendarScreenFrame.h"

#include <algorithm>

#include "classes/common/DateUtil.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextMetrics.h"

void CalendarScreenFrame::build(ui::View& view, std::function<void(int)> onTab, std::function<void()> onConfirm) {
    // Held weakly, as the frame only measures this view later. The view must already be owned by a
    // shared pointer for shared_from_this to work.
    view_ = std::static_pointer_cast<ui::View>(view.shared_from_this());
    const ui::Rect b = view.bounds();
    view.setBackgroundColor(ui::Color::white());
    goReturnSectionView = std::make_shared<ui::View>(ui::Rect{0, 0, b.width(), 54});
    for (int tag = 1; tag <= 2; ++tag) {
        // Each tab takes half the width: in a view 320 wide, tag 1 starts at 0 and tag 2 at 160.
        auto tab = std::make_shared<ui::Button>(ui::Rect{(tag - 1) * b.width() / 2, 0, b.width() / 2, 50});
        tab->setTag(tag);
        tab->addAction(ui::TouchUpInside, [onTab, tag] { onTab(tag); });
        goReturnSectionView->addSubview(tab);
    }
    goDataTagLabel = std::make_shared<ui::Label>(ui::Rect{10, 4, b.width() / 2 - 20, 20});
    goDateLabel = std::make_shared<ui::Label>(ui::Rect{10, 26, b.width() / 2 - 20, 20});
    returnDateTagLabel = std::make_shared<ui::Label>(ui::Rect{b.width() / 2 + 10, 4, b.width() / 2 - 20, 20});
    returnDateLabel = std::make_shared<ui::Label>(ui::Rect{b.width() / 2 + 10, 26, b.width() / 2 - 20, 20});
    for (auto& l : {goDataTagLabel, goDateLabel, returnDateTagLabel, returnDateLabel}) {
        // The labels are added after the tabs and lie over them; with interaction on they would
        // take the taps meant for the buttons.
        l->setUserInteractionEnabled(false);
        goReturnSectionView->addSubview(l);
    }
    activeImageView = std::make_shared<ui::View>(ui::Rect{0, 50, b.width() / 2, 4});
    goReturnSectionView->addSubview(activeImageView);
    mainScrollView = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, b.width(), b.height()});
    // Top and height are provisional: showFestivals replaces both, and layout can replace the top.
    festivalScrollView = std::make_shared<ui::View>(ui::Rect{0, 315, b.width(), 10});
    mainScrollView->addSubview(festivalScrollView);
    confirmView = std::make_shared<ui::View>(ui::Rect{0, b.height() - 50, b.width(), 50});
    confirmButton = std::make_shared<ui::Button>(ui::Rect{10, 5, b.width() - 20, 40});
    confirmButton->addAction(ui::TouchUpInside, [onConfirm] { onConfirm(); });
    confirmView->addSubview(confirmButton);
    view.addSubview(goReturnSectionView);
    view.addSubview(mainScrollView);
    view.addSubview(confirmView);

    activeImageView->setBackgroundColor(ui::Color::rgb(0, 191, 0));
    confirmButton->layer().setCornerRadius(3);
    confirmButton->setClipsToBounds(true);
    goDataTagLabel->setTextColor(ui::Color::rgb(154, 154, 154));
    returnDateTagLabel->setTextColor(ui::Color::rgb(154, 154, 154));
}

std::string CalendarScreenFrame::title() { return localized("trip_flights_controller_03001", "选择日期"); }

// build gives the captions no text, so this has to follow it, and to run again for a change of
// language to show.
void CalendarScreenFrame::writeTexts() {
    goDataTagLabel->setText(localized("trip_flights_controller_03009", "出发日期"));
    returnDateTagLabel->setText(localized("trip_flights_controller_03010", "返程日期"));
    confirmButton->setTitle(localized("trip_flights_controller_03011", "确认"));
}

double CalendarScreenFrame::viewHeight() const {
    auto v = view_.lock();
    // A view that is already gone counts as height 0.
    return v ? v->bounds().height() : 0;
}

std::string CalendarScreenFrame::dateLabelText(const CFGregorianDate& date) {
    if (!DateUtil::isCFDateValidForYMD(date)) return "";
    return StringUtil::cfGregorianDateToStringYMD(date) + " " + DateUtil::getDateRemindInfoForCFDate(date);
}

void CalendarScreenFrame::showDates(const CFGregorianDate& go, const CFGregorianDate& back) {
    goDateLabel->setText(dateLabelText(go));
    returnDateLabel->setText(dateLabelText(back));
}

void CalendarScreenFrame::layout(bool roundTrip, const CFGregorianDate& go, const CFGregorianDate& back, int mode,
                                 std::optional<double> calendarBottom) {
    const double w = mainScrollView->frame().width();
    const double h = viewHeight();
    goReturnSectionView->setHidden(!roundTrip);
    confirmView->setHidden(!roundTrip);
    if (roundTrip) {
        // 54 is the height of the tab strip, 50 of buttons and 4 of marker: a view 480 high leaves
        // 426 for scrolling.
        mainScrollView->setFrame({0, 54, w, h - 54});
        showDates(go, back);
    } else {
        mainScrollView->setFrame({0, 0, w, h});
    }
    // Without a calendar bottom the list keeps its present place.
    if (calendarBottom) {
        ui::Rect f = festivalScrollView->frame();
        f.origin.y = *calendarBottom;
        festivalScrollView->setFrame(f);
    }
    ui::Rect c = confirmView->frame();
    // Puts the bar back at the bottom edge wherever showFestivals had moved it; the next
    // showFestivals may move it again.
    c.origin.y = h - c.height();
    confirmView->setFrame(c);
    ui::Rect a = activeImageView->frame();
    // Mode 1 marks the left tab, any other mode the right one. The marker is half the view wide,
    // so its own width is also where the right half starts.
    a.origin.x = mode == 1 ? 0 : a.width();
    activeImageView->setFrame(a);
}

void CalendarScreenFrame::moveMarkerTo(int tag) {
    ui::Rect target = activeImageView->frame();
    // If no view has that tag, the target stays the present frame and the marker does not move.
    if (auto button = goReturnSectionView->viewWithTag(tag)) target.origin.x = button->frame().x();
    // The block captures its own shared pointer, so it does not depend on this frame still
    // existing when it runs.
    auto bar = activeImageView;
    ui::Animation::animate(0.3, [bar, target] { bar->setFrame(target); });
}

void CalendarScreenFrame::showFestivals(const std::vector<Festival>& entries, double top, const Columns& columns) {
    // Loops over a copy, because removing a view changes the parent's list during the loop.
    for (auto v : std::vector(festivalScrollView->subviews())) v->removeFromSuperview();
    const ui::Font font = ui::Font::named("Arial", 14);
    double y = 10;
    auto textRow = [&](const std::string& text, std::optional<ui::Color> color) {
        const double height =
            std::max(24.0, ui::TextMetrics::measure(text, font, columns.textWidth, columns.heightLines).height);
        auto label = std::make_shared<ui::Label>(ui::Rect{columns.textX, y, columns.textWidth, height});
        label->setFont(font);
        label->setBackgroundColor(ui::Color::clear());
        label->setNumberOfLines(10);
        label->setText(text);
        if (color) label->setTextColor(*color);
        festivalScrollView->addSubview(label);
        y += height;
    };
    for (const auto& e : entries) {
        // The date label does not advance y, so the entry's first text starts level with it, and
        // an activity follows below the festival text.
        auto dateLabel = std::make_shared<ui::Label>(ui::Rect{10, y, columns.dateWidth, 24});
        dateLabel->setFont(font);
        dateLabel->setBackgroundColor(ui::Color::clear());
        dateLabel->setText(e.date);
        festivalScrollView->addSubview(dateLabel);
        if (!e.festival.empty()) textRow(e.festival, std::nullopt);
        if (!e.activity.empty()) textRow(e.activity, ui::Color::rgb(255, 87, 4));
    }
    ui::Rect list = festivalScrollView->frame();
    list.origin.y = top;
    list.size.height = y;
    festivalScrollView->setFrame(list);

    double body = list.maxY() + 10;
    const double h = viewHeight();
    if (!confirmView->isHidden()) {
        ui::Rect bar = confirmView->frame();
        const ui::Rect main = mainScrollView->frame();
        // The sum is where the bar would end if placed right under the content. With h 480, the
        // scroll view at 54 and a bar of 50, a body of 300 ends at 404, which fits, so the bar
        // goes to 354.
        if (body + main.y() + bar.height() > h) {
            // Too tall to hold the bar under it: the bar stays at the bottom and the content
            // grows so its end can be scrolled above the bar.
            bar.origin.y = h - bar.height();
            // With the scroll view 426 high the addition is 54 + 426 + 50 - 480 = 50. A body of
            // 420 becomes 470, can scroll by 44, and so brings its former end up to 430, exactly
            // the top of the bar.
            body += main.y() + main.height() + bar.height() - h;
        } else {
            bar.origin.y = body + main.y();
        }
        confirmView->setFrame(bar);
    }
    mainScrollView->setContentSize({mainScrollView->frame().width(), body});
}

std::optional<std::string> CalendarScreenFrame::roundTripRefusal(const CFGregorianDate& go,
                                                                 const CFGregorianDate& back) {
    if (!DateUtil::isCFDateValidForYMD(go)) return localized("trip_flights_controller_03012", "请选择出发日期");
    if (!DateUtil::isCFDateValidForYMD(back)) return localized("trip_flights_controller_03013", "请选择返程日期");
    // Both dates have passed the validity check by now, so the comparison never works on an unset
    // day.
    if (DateUtil::compareOneCFDate(back, go) < 0)
        return localized("trip_flights_controller_03014", "请选择不早于出发日期的返程日期");
    return std::nullopt;
}

bool CalendarScreenFrame::confirmRoundTrip(ui::ViewController& screen, const CFGregorianDate& go,
                                           const CFGregorianDate& back) {
    if (auto refusal = roundTripRefusal(go, back)) {
        Notify::showAlertDialog({}, *refusal);
        return false;
    }
    // Without a navigation controller nothing is popped, but the result is still true.
    if (auto nav = screen.navigationController()) nav->pop(true);
    return true;
}
