#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "classes/common/DeviceCalendar.h"
#include "classes/common/InternationalUtil.h"
#include "classes/refdata/calendar/KqCalendarView.h"
#include "classes/refdata/calendar/LunarHelper.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Locale.h"
#include "tests/support/ScreenHost.h"
#include "tests/support/SharedState.h"

namespace {

std::string kqYmd(const CFGregorianDate& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s;
}

class KqRecorder : public KqCalendarViewDelegate {
public:
    std::vector<std::string> chosen, ranges, months;
    int draws = 0;
    std::function<void()> onMove;
    nlohmann::json festivals;
    void selectDateChanged(const CFGregorianDate& d) override { chosen.push_back(kqYmd(d)); }
    void monthChanged(const CFGregorianDate& m, ui::Point, double height) override {
        months.push_back(kqYmd(m) + " " + std::to_string(static_cast<int>(height)));
    }
    void beforeMonthChange(KqCalendarView&, const CFGregorianDate&, const nlohmann::json& list) override {
        festivals = list;
    }
    void calendarDidDraw() override { ++draws; }
    void moveTouchSelect(const CalendarDay*, const CalendarDay*) override {
        if (onMove) onMove();
    }
    void selectDateArrayChanged(const CalendarDay* from, const CalendarDay* to) override {
        ranges.push_back((from ? kqYmd(from->nowDate) : "-") + ".." + (to ? kqYmd(to->nowDate) : "-"));
    }
};

// What a person sees in one day cell of the last drawing.
struct SeenCell {
    std::optional<ui::Color> fill;
    std::vector<std::string> texts;
    std::optional<ui::Color> textColor;
    std::optional<ui::Color> dot;
    double messageSize = 0;
};

class KqCalendarViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::Locale::setTimeZoneId("Asia/Shanghai");
        clock.setWallNow(DeviceCalendar::make(2015, 2, 10, 9, 0, 0));
        InternationalUtil::setUserlanguage("zh-Hans");
        lanyu::testing::dropShared<KqCalendarView>();
        calendar = KqCalendarView::create({0, 80, 320, 310}); // below the navigation bar
        calendar->setCalendarViewDelegate(recorder);
        host.nav->topViewController()->view()->addSubview(calendar);
        host.driver.settle();
    }
    void TearDown() override { LunarHelper::clearLoadData(); }

    static ui::Rect cellRect(int row, int col) {
        const double w = 320.0 / 7;
        return {col * w, KqCalendarView::kGridTop + 40.0 * row, w, 40};
    }
    static ui::Point cellCentre(int row, int col) { return cellRect(row, col).center(); }

    SeenCell seen(int row, int col) const {
        const ui::Rect cell = cellRect(row, col);
        SeenCell out;
        bool inside = false;
        for (const auto& op : calendar->shownDrawing().ops()) {
            if (op.kind == ui::DrawOp::FillRect) {
                inside = cell.contains(op.rect.center());
                if (inside) out.fill = op.color;
            } else if (!inside) {
                continue;
            } else if (op.kind == ui::DrawOp::FillPath) {
                out.dot = op.color;
            } else if (op.kind == ui::DrawOp::Text) {
                out.texts.push_back(trimmed(op.text));
                if (out.texts.size() == 1) out.textColor = op.color;
                else out.messageSize = op.font.size;
            }
        }
        return out;
    }
    std::string title() const { return calendar->visibleText(); }

    bool tapCell(int row, int col) { return host.driver.tapAt(calendar, cellCentre(row, col)); }
    // A month change passes through a background queue before it lands on the main loop.
    void settleMonthMoves() {
        host.driver.waitUntil([] { return foundation::Dispatch::globalPending() == 0; });
        host.driver.settle();
    }
    void waitForMonth(const std::string& expected) {
        EXPECT_TRUE(host.driver.waitUntil([&] { return title() == expected; })) << title();
        settleMonthMoves();
    }
    void showMonth(int y, int m) {
        calendar->setCurrentMonthDate(makeCFGregorianDate(y, m, 1));
        calendar->movePrevNext(0);
        host.driver.settle();
    }

    foundation::ScopedManualClock clock;
    lanyu::testing::ScreenHost host;
    std::shared_ptr<KqRecorder> recorder = std::make_shared<KqRecorder>();
    std::shared_ptr<KqCalendarView> calendar;
};

const ui::Color kNow = ui::Color::rgb(252, 128, 30);
const ui::Color kNormal = ui::Color::rgb(109, 163, 213);
const ui::Color kUnEnabled = ui::Color::rgb(240, 240, 240);
const ui::Color kChosen = ui::Color::rgb(70, 153, 7);

} // namespace

TEST_F(KqCalendarViewTest, DrawsTheMonthMondayFirst) {
    EXPECT_EQ(title(), "2015年2月");
    const auto& drawing = calendar->shownDrawing();
    std::vector<std::string> header;
    for (const auto& op : drawing.opsOfKind(ui::DrawOp::Text))
        if (op.rect.y() < KqCalendarView::kGridTop) header.push_back(op.text);
    EXPECT_EQ(header, (std::vector<std::string>{"2015年2月", "一", "二", "三", "四", "五", "六", "日"}));
    EXPECT_EQ(drawing.opsOfKind(ui::DrawOp::StrokePath).size(), 8u); // two separators, two arrows
    EXPECT_EQ(drawing.opsOfKind(ui::DrawOp::FillRect).size(), 42u);

    // 1 February 2015 is a Sunday: the first row runs from Monday 26 January.
    EXPECT_EQ(seen(0, 0).texts.front(), "26");
    EXPECT_EQ(seen(0, 6).texts, (std::vector<std::string>{"1", "二月"}));
    EXPECT_EQ(seen(4, 6).texts, (std::vector<std::string>{"1", "三月"}));
    EXPECT_EQ(seen(5, 6).texts.front(), "8");

    // Today (Tuesday 10th) keeps its colour; days before it are disabled, with black numbers.
    EXPECT_EQ(seen(2, 1).fill, kNow);
    EXPECT_EQ(seen(2, 0).fill, kUnEnabled);
    EXPECT_EQ(seen(2, 0).textColor, ui::Color::black());
    EXPECT_EQ(seen(2, 2).fill, kNormal);
    EXPECT_EQ(seen(2, 2).textColor, ui::Color::white());
    // The Spring Festival (Thursday 19th) carries a dot, bright on a day that may be chosen.
    EXPECT_EQ(seen(3, 3).dot, ui::Color::rgb(255, 254, 250));
    EXPECT_FALSE(seen(2, 2).dot);

    // The first drawing tells the month and its height (five rows), then the festival list.
    EXPECT_EQ(recorder->months, std::vector<std::string>{"2015-2-1 265"});
    EXPECT_GE(recorder->draws, 1);
    bool springFestival = false;
    for (const auto& f : recorder->festivals) springFestival |= f.value("date", "") == "2015年2月19日";
    EXPECT_TRUE(springFestival) << recorder->festivals.dump();
}

TEST_F(KqCalendarViewTest, FaresDecideWhichDaysMayBeChosenAndFitUnderTheNumber) {
    calendar->setIsCalendarDataLoaded(true);
    calendar->setCanSelDateArray(nlohmann::json::parse(R"([
        null,
        {"date": "2015-02-11", "price": 800, "priceDisplay": "800"},
        {"date": "2015-02-12", "price": "-1", "priceDisplay": "--"},
        {"date": "2015-02-13", "price": null, "priceDisplay": "12345678"},
        {"date": "2015-02-16", "priceDisplay": "特价机票促销"},
        {"date": "2015-02-17", "price": 9, "priceDisplay": "特价机票促销活动"},
        {"date": "2015-06-01", "price": 500, "priceDisplay": "500"}
    ])"));
    calendar->movePrevNext(0);
    host.driver.settle();

    struct Case {
        int row, col;
        bool enabled;
        std::vector<std::string> texts;
        double size;
    } cases[] = {
        {2, 2, true, {"11", "800"}, 11},
        {2, 3, false, {"12", "--"}, 11},          // "-1": no fare
        {2, 4, false, {"13", "12345678"}, 8},     // null price; shrunk one point at a time
        {2, 5, false, {"14"}, 0},                 // no record at all
        {3, 0, true, {"16", "特价机票促销"}, 6},   // no price reads as 0
        {3, 1, true, {"17", "特价机票.."}, 7},     // too long even at 5 points: cut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts.front());
        const auto cell = seen(c.row, c.col);
        EXPECT_EQ(cell.fill, c.enabled ? kNormal : kUnEnabled);
        EXPECT_EQ(cell.texts, c.texts);
        EXPECT_EQ(cell.messageSize, c.size);
    }

    ASSERT_TRUE(tapCell(2, 3)) << host.driver.lastError(); // the "-1" day
    ASSERT_TRUE(tapCell(2, 5)) << host.driver.lastError(); // no record
    EXPECT_TRUE(recorder->chosen.empty());
    ASSERT_TRUE(tapCell(2, 2)) << host.driver.lastError();
    EXPECT_EQ(recorder->chosen, std::vector<std::string>{"2015-2-11"});
    EXPECT_EQ(seen(2, 2).fill, kChosen);

    // With fares the window's end no longer limits the days, only the months.
    EXPECT_TRUE(calendar->checkEnabled(calendar->datumDate(), makeCFGregorianDate(2015, 6, 1), "500"));
    EXPECT_FALSE(calendar->checkEnabled(calendar->datumDate(), makeCFGregorianDate(2015, 6, 2), ""));
}

TEST_F(KqCalendarViewTest, ArrowsAndSwipesChangeMonthWithinTheWindow) {
    // The window runs from today (10 February) for 90 days, to 11 May.
    ASSERT_TRUE(host.driver.tapAt(calendar, {20, 20})) << host.driver.lastError();
    settleMonthMoves();
    EXPECT_EQ(title(), "2015年2月");

    for (const char* next : {"2015年3月", "2015年4月", "2015年5月"}) {
        ASSERT_TRUE(host.driver.tapAt(calendar, {300, 20})) << host.driver.lastError();
        waitForMonth(next);
    }
    ASSERT_TRUE(host.driver.tapAt(calendar, {300, 20})) << host.driver.lastError();
    settleMonthMoves();
    EXPECT_EQ(title(), "2015年5月");
    // The drawing shows the new month: 1 May 2015 is a Friday.
    EXPECT_EQ(seen(0, 4).texts, (std::vector<std::string>{"1", "五月"}));
    EXPECT_EQ(recorder->months.back(), "2015-5-1 305");

    // Touches on the title between the arrows do nothing.
    ASSERT_TRUE(host.driver.tapAt(calendar, {160, 20})) << host.driver.lastError();
    EXPECT_EQ(title(), "2015年5月");

    ASSERT_TRUE(host.driver.swipe(calendar, ui::SwipeRight)) << host.driver.lastError();
    waitForMonth("2015年4月");
    ASSERT_TRUE(host.driver.swipe(calendar, ui::SwipeLeft)) << host.driver.lastError();
    waitForMonth("2015年5月");
    EXPECT_FALSE(calendar->isShowLoadingView());
}

TEST_F(KqCalendarViewTest, ATappedDayStaysChosenAndANeighbourMonthDayTurnsTheMonth) {
    ASSERT_TRUE(tapCell(3, 3)) << host.driver.lastError(); // Thursday 19th
    EXPECT_EQ(recorder->chosen, std::vector<std::string>{"2015-2-19"});
    EXPECT_EQ(seen(3, 3).fill, kChosen);

    // Sliding over 1 March chooses it but keeps February; lifting on the 22nd chooses that.
    ASSERT_TRUE(host.driver.drag(calendar, {cellCentre(2, 6), cellCentre(3, 6), cellCentre(4, 6), cellCentre(3, 6)}))
        << host.driver.lastError();
    settleMonthMoves();
    EXPECT_EQ(title(), "2015年2月");
    EXPECT_NE(std::find(recorder->chosen.begin(), recorder->chosen.end(), "2015-3-1"), recorder->chosen.end());
    EXPECT_EQ(recorder->chosen.back(), "2015-2-22");

    // A tap on 1 March (last row) chooses it and shows March, where it stays chosen.
    ASSERT_TRUE(tapCell(4, 6)) << host.driver.lastError();
    waitForMonth("2015年3月");
    EXPECT_EQ(recorder->chosen.back(), "2015-3-1");
    EXPECT_EQ(seen(0, 6).fill, kChosen);
    // A tap on 23 February (first row of March) goes back.
    ASSERT_TRUE(tapCell(0, 0)) << host.driver.lastError();
    waitForMonth("2015年2月");
    EXPECT_EQ(recorder->chosen.back(), "2015-2-23");
    EXPECT_EQ(seen(4, 0).fill, kChosen);
}

TEST_F(KqCalendarViewTest, RangesAreDraggedWithinTheirLimits) {
    calendar->setCurrentType(2);
    calendar->setMaxCurrentNum(7);
    showMonth(2015, 3); // 1 March is a Sunday (row 0); the 20th is a Friday (row 3)
    ASSERT_TRUE(host.driver.drag(calendar, {cellCentre(0, 6), cellCentre(2, 5), cellCentre(3, 4)}))
        << host.driver.lastError();
    EXPECT_EQ(recorder->ranges.back(), "2015-3-13..2015-3-20");
    EXPECT_EQ(seen(2, 4).fill, kChosen); // the 13th
    EXPECT_EQ(seen(2, 3).fill, kNormal); // the 12th

    // From the 20th back to the 1st: the end follows the finger.
    ASSERT_TRUE(host.driver.drag(calendar, {cellCentre(3, 4), cellCentre(1, 4), cellCentre(0, 6)}))
        << host.driver.lastError();
    EXPECT_EQ(recorder->ranges.back(), "2015-3-1..2015-3-8");

    calendar->setMaxCurrentNum(0);
    calendar->setMinCurrentNum(3);
    ASSERT_TRUE(tapCell(2, 2)) << host.driver.lastError(); // Wednesday 11th
    EXPECT_EQ(recorder->ranges.back(), "2015-3-11..2015-3-13");
}

TEST_F(KqCalendarViewTest, ARangeOverTwoMonthsMovesOneEndFromEitherMonth) {
    calendar->setIsShowAllDate(true);
    calendar->setDatumDate({});
    calendar->setDatumEndDate({});
    calendar->setCurrentType(2);
    calendar->initSelectedDateArray("2014-06-10", "2014-05-20");
    ASSERT_EQ(kqYmd(calendar->selectedFromDate()->nowDate), "2014-5-20");

    // Drags run down the columns: a sideways one would be taken as a swipe to another month.
    // Shown in June (its first row starts on 26 May): a drag from the 10th moves only the end.
    showMonth(2014, 6);
    ASSERT_TRUE(host.driver.drag(calendar, {cellCentre(2, 1), cellCentre(3, 1)})) << host.driver.lastError();
    EXPECT_EQ(recorder->ranges.back(), "2014-5-20..2014-6-17");

    // Shown in May (its last grid day, 8 June, is inside): a drag from the 20th moves the start.
    showMonth(2014, 5);
    ASSERT_TRUE(host.driver.drag(calendar, {cellCentre(3, 1), cellCentre(4, 1)})) << host.driver.lastError();
    EXPECT_EQ(recorder->ranges.back(), "2014-5-27..2014-6-17");
    EXPECT_EQ(seen(5, 6).fill, kChosen); // 8 June, drawn in the last row
    EXPECT_EQ(seen(4, 0).fill, kNormal); // 26 May

    // Any other day begins a new range.
    ASSERT_TRUE(host.driver.drag(calendar, {cellCentre(1, 0), cellCentre(2, 0)})) << host.driver.lastError();
    EXPECT_EQ(recorder->ranges.back(), "2014-5-5..2014-5-12");
}

TEST_F(KqCalendarViewTest, TheCommentBubbleFollowsTheFingerOverDaysThatMayBeChosen) {
    calendar->setIsShowComment(true);
    calendar->images().commentLeftImage = foundation::Image::named("bubble_left");
    calendar->images().commentCenterImage = foundation::Image::named("bubble_center");
    calendar->images().commentRightImage = foundation::Image::named("bubble_right");
    std::vector<std::string> bubbles;
    recorder->onMove = [&] {
        const auto& c = calendar->commentCalDay();
        const bool shown = c && c->bakImage;
        bubbles.push_back(shown ? kqYmd(c->nowDate) + " " + c->bakImage->name() + " " + c->frame.toString() : "-");
    };
    const double w = 320.0 / 7;
    struct Case {
        int fromRow, col;
        std::string last; // the bubble when the finger reaches the row below
    } cases[] = {
        {3, 0, "2015-2-23 bubble_left " + ui::Rect{-40, 145, w + 80, 120}.toString()},
        {3, 3, "2015-2-26 bubble_center " + ui::Rect{3 * w - 40, 145, w + 80, 120}.toString()},
        {1, 0, "-"}, // 2 and 9 February lie before today: no bubble
        {3, 6, "2015-3-1 bubble_right " + ui::Rect{6 * w - 40, 145, w + 80, 120}.toString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        bubbles.clear();
        ASSERT_TRUE(host.driver.drag(calendar, {cellCentre(c.fromRow, c.col), cellCentre(c.fromRow + 1, c.col)}))
            << host.driver.lastError();
        settleMonthMoves();
        ASSERT_FALSE(bubbles.empty());
        EXPECT_EQ(bubbles.back(), c.last);
        // Lifting the finger takes the bubble away.
        EXPECT_TRUE(calendar->shownDrawing().opsOfKind(ui::DrawOp::Image).empty());
    }
}
