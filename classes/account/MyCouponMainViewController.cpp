/*
 * Lists the coupons of the chosen tab, one table section for each. Every appearance or tab change
 * goes to getOrderInfo, which empties the table, numbers the query and sends it to a background
 * thread; the result comes back to finishQuery on the main thread. The views, the coupon array and
 * the query number are touched on the main thread only, while the background task works on copies
 * and a weak pointer. Row, card and range text heights all come from the length of the coupon's
 * range text, so they must be changed together.
 */
#include "classes/account/MyCouponMainViewController.h"

#include <exception>
#include <mutex>

#include "classes/account/LoginGate.h"
#include "classes/account/coupon/CouponService.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/NamedException.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Utf8.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"

namespace {
constexpr const char* kCouponCellId = "couponSelectTableCell";

// The coupon query fills one shared result record: one query at a time in the whole process.
std::mutex& couponQueryLock() {
    // A function-local static is created once, on first use and safely across threads, so all
    // instances of the screen share this one mutex.
    static std::mutex lock;
    return lock;
}

// Counts characters, not bytes: a Chinese character takes three bytes in UTF-8, and a byte count
// would make the rows far too tall.
std::size_t couponRangeLength(const CouponData& c) { return utf8Characters(StringUtil::convertEmpty(c.APP_RANGE)).size(); }
// Adding 17 before the division rounds up to whole lines of 18: no characters give 0 lines, 18
// give 35 / 18 = 1, and 19 give 36 / 18 = 2.
std::size_t couponRangeLines(const CouponData& c) { return (couponRangeLength(c) + 17) / 18; }

} // namespace

// An empty range gives 95, 18 characters give 110, 19 give 125 and 40 (three lines) give 140.
double MyCouponMainViewController::rowHeight(const CouponData& c) {
    return 95 + 15 * static_cast<double>(couponRangeLines(c));
}

// At 19 characters the text takes two lines, 19 * 2 + 7 = 45. One line would give 26 by the same
// formula, so the fixed value matters for an empty range, which would otherwise shrink to 7.
double MyCouponMainViewController::rangeHeight(const CouponData& c) {
    return couponRangeLength(c) < 19 ? 26 : 19 * static_cast<double>(couponRangeLines(c)) + 7;
}

// The title is set here and not in viewDidLoad, so code that creates the screen another way has to
// set it itself.
void MyCouponMainViewController::openThroughLoginGate(const std::shared_ptr<ui::ViewController>& caller) {
    LoginGate::open(caller, LoginGate::make<MyCouponMainViewController>("MyCouponMainViewController", [](auto& s) {
                        s.setTitle(localized("trip_coupon_controller_010011", "我的优惠券"));
                    }));
}

void MyCouponMainViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto self = selfAs<MyCouponMainViewController>();
    segbackview_ = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 44));
    segbackview_->layer().setBorderWidth(1);
    segbackview_->layer().setBorderColor(ui::Color::white(185.0 / 255));
    view()->addSubview(segbackview_);
    uiTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 44, 320, view()->bounds().height() - 44));
    uiTableView_->setAccessibilityIdentifier("couponTable");
    uiTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // An empty header leaves 10 points of space above the first card.
    uiTableView_->setTableHeaderView(std::make_shared<ui::View>(ui::Rect(0, 0, uiTableView_->frame().width(), 10)));
    auto background = std::make_shared<ui::View>();
    background->setBackgroundColor(ui::Color::white(239.0 / 255));
    uiTableView_->setBackgroundView(background);
    uiTableView_->setIndicatorStyle(ui::ScrollIndicatorStyle::White);
    uiTableView_->setShowsVerticalScrollIndicator(false);
    uiTableView_->setDataSource(self);
    uiTableView_->setDelegate(self);
    view()->addSubview(uiTableView_);

    noDatelable_ = std::make_shared<ui::Label>(ui::Rect(30, 115, 280, 50));
    noDatelable_->setFont(ui::Font::system(16));
    noDatelable_->setBackgroundColor(ui::Color::clear());
    noDatelable_->setTextAlignment(ui::TextAlignment::Center);
    noDatelable_->setTextColor(ui::Color::gray());
    noDatelable_->setNumberOfLines(0);
    noDatelable_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    // Stays hidden until finishQuery knows whether there is anything to list.
    noDatelable_->setHidden(true);
    view()->addSubview(noDatelable_);

    // "0" asks for the unused coupons and "1" for the used ones. The first tab is chosen here,
    // before viewWillAppear sends the first query.
    viewNo_ = "0";
    drawMySegment();
}

void MyCouponMainViewController::drawMySegment() {
    segment_ = std::make_shared<SegmentCustom>(
        ui::Rect(0, 0, 320, 44), std::vector<std::string>{localized("trip_coupon_controller_01001", "未使用"),
                                                          localized("trip_coupon_controller_01002", "已使用")});
    // Tab changes arrive through this delegate in selectWithButtonIndex.
    segment_->setMyDegegate(selfAs<MyCouponMainViewController>());
    view()->addSubview(segment_);
}

// getOrderInfo uses the table without a null check, which holds because viewDidLoad has built it
// before the screen first appears.
void MyCouponMainViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    ProgressIndicator::showDialWithView(view());
    getOrderInfo();
}

void MyCouponMainViewController::selectWithButtonIndex(int index) {
    // Any index other than 1 counts as the first tab.
    viewNo_ = index == 1 ? "1" : "0";
    ProgressIndicator::showDialWithView(view());
    getOrderInfo();
}

// Asks again for the tab already chosen; viewNo_ is left as it is.
void MyCouponMainViewController::CouponTypeValueChanged() {
    ProgressIndicator::showDialWithView(view());
    getOrderInfo();
}

void MyCouponMainViewController::getOrderInfo() {
    // The table is emptied and reloaded at once, so coupons of the previous tab are not left
    // standing under the new one. The reload must follow the clear, since the section count is
    // read from this array.
    orderArray_.clear();
    uiTableView_->reloadData();
    // Each query takes the next number, and finishQuery compares it with the latest. If the first
    // tab asks as 1 and the second as 2 before 1 has answered, the result of 1 is dropped whenever
    // it comes.
    const long long generation = ++generation_;
    arg_.viewNo = viewNo_;
    // The background task gets its own copy, so a tab change on the main thread cannot alter a
    // query that is waiting or running.
    CouponData arg = arg_;
    // A weak pointer lets the screen go away during a slow query; the result is then discarded.
    std::weak_ptr<MyCouponMainViewController> weak = selfAs<MyCouponMainViewController>();
    foundation::Dispatch::globalAsync([weak, generation, arg]() mutable {
        std::vector<CouponData> list;
        std::optional<std::string> failure;
        try {
            // Held until the list has been copied into the local variable, because the next query
            // may refill the shared record as soon as the lock is free.
            std::lock_guard lock(couponQueryLock());
            list = CouponService::getInstance()->getCouponData(arg).YouhuiquanInfoList;
        } catch (const NamedException& e) {
            // Failures are carried to the main thread as text, since an exception cannot leave
            // this task. The NamedException handler stands first so that its reason() is used.
            failure = e.reason();
        } catch (const std::exception& e) {
            failure = e.what();
        }
        foundation::Dispatch::mainAsync([weak, generation, list = std::move(list), failure]() mutable {
            if (auto self = weak.lock()) self->finishQuery(generation, std::move(list), failure);
        });
    });
}

// Runs on the main thread, so comparing and reading generation_ needs no lock. A superseded result
// returns before the dial is touched, which leaves it to the latest query to take down.
void MyCouponMainViewController::finishQuery(long long generation, std::vector<CouponData> list,
                                             std::optional<std::string> failure) {
    // A query asked before the latest one shows nothing: the latest brings its own result.
    if (generation != generation_) return;
    if (failure) {
        Notify::showAlertDialog({}, localized("trip_coupon_controller_01003", "提示"), *failure);
    } else if (!list.empty()) {
        // getOrderInfo has already emptied the array, so appending amounts to replacing. An empty
        // result needs no reload, because the table was reloaded empty when the query began.
        orderArray_.insert(orderArray_.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
        uiTableView_->reloadData();
    }
    // Must follow the insertion above, as it decides from the array whether the label is shown.
    showEmptyLabel();
    ProgressIndicator::hideDialWithView(view());
}

void MyCouponMainViewController::showEmptyLabel() {
    if (!orderArray_.empty()) {
        noDatelable_->setHidden(true);
        return;
    }
    noDatelable_->setHidden(false);
    noDatelable_->setText(StringUtil::equalsIgnoreCase(viewNo_, std::string("1"))
                              ? localized("trip_coupon_controller_01004", "您暂时没有已使用的优惠券")
                              : localized("trip_coupon_controller_01005", "您暂时没有未使用的优惠券"));
}

// Each coupon is a section with one row, so ip.section is the index into orderArray_ throughout.
int MyCouponMainViewController::numberOfSections(ui::TableView&) { return static_cast<int>(orderArray_.size()); }
int MyCouponMainViewController::numberOfRows(ui::TableView&, int) { return 1; }

double MyCouponMainViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    // A section outside the array gets the height of a card without range text instead of reading
    // past the end.
    if (ip.section < 0 || ip.section >= static_cast<int>(orderArray_.size())) return 95;
    return rowHeight(orderArray_[static_cast<std::size_t>(ip.section)]);
}

std::shared_ptr<ui::TableViewCell> MyCouponMainViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    auto cell = t.dequeueReusableCell(kCouponCellId);
    auto content = cell ? cell->contentView() : nullptr;
    // Subviews are made only for a new cell; a reused one keeps them, and they are found again by
    // tag below.
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCouponCellId);
        content = cell->contentView();
        auto label = [&](int tag, ui::Rect frame, double size) {
            auto l = std::make_shared<ui::Label>(frame);
            l->setTag(tag);
            l->setFont(ui::Font::system(size));
            l->setBackgroundColor(ui::Color::clear());
            content->addSubview(l);
        };
        auto text = [&](int tag, ui::Rect frame, double size) {
            auto v = std::make_shared<ui::TextView>(frame);
            v->setTag(tag);
            v->setEditable(false);
            v->setScrollEnabled(false);
            v->setShowsVerticalScrollIndicator(false);
            v->setFont(ui::Font::system(size));
            v->setBackgroundColor(ui::Color::clear());
            content->addSubview(v);
        };
        // Tags 3 and 7 are text views and the others labels. labelOf and textOf cast to those
        // types and are used unchecked, so a tag or type changed here must be changed there too,
        // or the cast gives null.
        label(1, {15, 0, 130, 55}, 26);
        label(2, {135, 5, 173, 27.5}, 14);
        text(3, {128, 23, 173, 27.5}, 14);
        label(4, {18, 53, 280, 25}, 12);
        label(5, {18, 69, 280, 25}, 12);
        label(6, {18, 85, 70, 25}, 12);
        text(7, {70, 82, 235, 26}, 12);
    }
    if (ip.section < 0 || ip.section >= static_cast<int>(orderArray_.size())) return cell;
    const CouponData& c = orderArray_[static_cast<std::size_t>(ip.section)];
    auto labelOf = [&](int tag) { return std::dynamic_pointer_cast<ui::Label>(content->viewWithTag(tag)); };
    auto textOf = [&](int tag) { return std::dynamic_pointer_cast<ui::TextView>(content->viewWithTag(tag)); };
    labelOf(1)->setTextAlignment(ui::TextAlignment::Left);
    labelOf(1)->setText("  " + c.QUAN_MONEY + "元");
    labelOf(2)->setText(localized("trip_coupon_controller_01007", "优惠码"));
    textOf(3)->setText(StringUtil::trim(c.ID.value_or("")));
    labelOf(4)->setText(localized("trip_coupon_controller_01008", "使用期限:") + "   " + CouponData::shown(c.VALID_DATENAME));
    labelOf(5)->setText(localized("trip_coupon_controller_01009", "状       态:") + "   " + CouponData::shown(c.STATUSNAME));
    labelOf(6)->setText(localized("trip_coupon_controller_010010", "使用范围:") + "   ");
    // Text, height and colours are set on every pass and not only for a new cell, because a reused
    // cell still has those of its former coupon. Only the height changes; position and width stay.
    auto range = textOf(7);
    range->setText(StringUtil::trim(c.APP_RANGE));
    ui::Rect rf = range->frame();
    rf.size.height = rangeHeight(c);
    range->setFrame(rf);

    // Grey is used for every coupon on the used tab, and on the other tab for those whose STATUS
    // is "4".
    const bool grey = viewNo_ == "1" || StringUtil::equalsIgnoreCase(c.STATUS, std::string("4"));
    const ui::Color lower = grey ? ui::Color::gray() : ui::Color::black();
    labelOf(1)->setTextColor(ui::Color::white());
    labelOf(2)->setTextColor(ui::Color::white());
    textOf(3)->setTextColor(ui::Color::white());
    labelOf(4)->setTextColor(lower);
    labelOf(5)->setTextColor(lower);
    labelOf(6)->setTextColor(lower);
    range->setTextColor(lower);
    auto card = std::make_shared<ui::ImageView>(ui::Image::named(grey ? "Gray.png" : "Red.png").stretchable(200, 70));
    // The card takes its height from the same function as heightForRow, so it fills the row
    // exactly.
    card->setFrame({0, 0, 320, rowHeight(c)});
    card->setAccessibilityIdentifier(grey ? "Gray.png" : "Red.png");
    card->layer().setCornerRadius(5);
    card->layer().setBorderWidth(1);
    card->layer().setBorderColor(ui::Color::white(185.0 / 255));
    cell->setBackgroundView(card);
    return cell;
}
