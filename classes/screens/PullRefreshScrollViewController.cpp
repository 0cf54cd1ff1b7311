/*
 * Adds a header above and a footer below the content of a scroll view and turns a long enough pull
 * on either into a load. didScroll picks the bar in play, records it in refreshType_ and points
 * the shared label, arrow and spinner at that bar's parts; didEndDragging decides on release
 * whether to call startLoading. That runs refresh or moreData, whose timer calls stopLoading, and
 * its animation ends in stopLoadingComplete. The isLoading_ flag spans this round and keeps a
 * second load from starting by a drag.
 */
#include "classes/screens/PullRefreshScrollViewController.h"

#include <cmath>

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/Animation.h"

namespace {
constexpr int kLabelTag = 1;
constexpr int kArrowTag = 2;
constexpr int kSpinnerTag = 3;
constexpr double kAnimation = 0.3;
constexpr double kPullRefreshScrollViewControllerWidth = 320;
} // namespace

PullRefreshScrollViewController::PullRefreshScrollViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {
    setupStrings();
}

void PullRefreshScrollViewController::setupStrings() {
    // Mode 0 is neither header nor footer, so the neutral texts of the last branch apply until the
    // first scroll chooses a bar.
    setStrings(0);
    hasMore_ = true;
}

void PullRefreshScrollViewController::setStrings(int mode) {
    textNoMore_ = localized("common_pullController_controller_01004", "没有更多内容了...");
    if (mode == kHeaderMode) {
        textPull_ = localized("common_pullController_controller_01007", "下拉刷新...");
        textRelease_ = localized("common_pullController_controller_01008", "释放开始刷新...");
        textLoading_ = localized("common_pullController_controller_01009", "正在刷新...");
    } else if (mode == kFooterMode) {
        textPull_ = localized("common_pullController_controller_01005", "上拉加载更多...");
        textRelease_ = localized("common_pullController_controller_01006", "释放开始加载...");
        textLoading_ = localized("common_pullController_controller_01001", "正在加载...");
    } else {
        textPull_ = localized("common_pullController_controller_01002", "上拉刷新...");
        textRelease_ = localized("common_pullController_controller_01003", "释放开始刷新...");
        textLoading_ = localized("common_pullController_controller_01001", "正在加载...");
    }
}

void PullRefreshScrollViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    // Without a scroll view no bars are created, and the header check in the scroll callbacks then
    // makes them do nothing.
    if (!uiScrollView_) return;
    attachScrollDelegate();
    addPullToRefreshHeader();
    addPullToRefreshFooter();
}

void PullRefreshScrollViewController::attachScrollDelegate() {
    if (!uiScrollView_->delegate()) uiScrollView_->setDelegate(selfAs<PullRefreshScrollViewController>());
}

// Builds either bar; its parts are found again by tag in reValue, so the tags must stay distinct
// within a bar. With the height of 52 the arrow's x is floor((52 - 19) / 2) = 16, and the
// spinner's is floor(32 / 2) = 16, so both occupy the same place at the left.
std::shared_ptr<ui::View> PullRefreshScrollViewController::createPull(ui::Rect rect) {
    const double h = rect.height();
    auto pull = std::make_shared<ui::View>(rect);
    pull->setBackgroundColor(ui::Color::clear());

    auto label = std::make_shared<ui::Label>(ui::Rect(0, 0, rect.width(), h));
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(ui::Font::boldSystem(12));
    label->setTextColor(ui::Color::white(0.3));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTag(kLabelTag);
    pull->addSubview(label);

    auto arrow = std::make_shared<ui::ImageView>(
        ui::Rect(std::floor((h - 19) / 2), std::floor(h - 33) / 2, 19, 33));
    // Only the header has a negative y, as it sits above the content, so the sign selects the
    // picture.
    arrow->setImage(ui::Image::named(rect.y() < 0 ? "arrow_down.png" : "arrow.png"));
    arrow->setTag(kArrowTag);
    pull->addSubview(arrow);

    auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::Gray);
    spinner->setFrame({std::floor(std::floor(h - 20) / 2), std::floor((h - 20) / 2), 20, 20});
    spinner->setHidesWhenStopped(true);
    spinner->setTag(kSpinnerTag);
    pull->addSubview(spinner);
    return pull;
}

void PullRefreshScrollViewController::addPullToRefreshHeader() {
    refreshHeaderView_ = createPull({0, -kPullHeight, kPullRefreshScrollViewControllerWidth, kPullHeight});
    uiScrollView_->addSubview(refreshHeaderView_);
}

void PullRefreshScrollViewController::addPullToRefreshFooter() {
    // This position is provisional: the content height may not be known yet, so didScroll moves
    // the footer to the end of the content before showing it.
    refreshFooterView_ = createPull({0, uiScrollView_->frame().height() + 10, kPullRefreshScrollViewControllerWidth, kPullHeight});
    uiScrollView_->addSubview(refreshFooterView_);
    refreshFooterView_->setHidden(true);
}

// Switches the shared label, arrow and spinner to the given bar. Set refreshType_ first, because
// the texts are chosen from it; a null bar leaves the previous parts and texts in place.
void PullRefreshScrollViewController::reValue(const std::shared_ptr<ui::View>& pullView) {
    if (!pullView) return;
    refreshLabel_ = ui::viewAs<ui::Label>(pullView->viewWithTag(kLabelTag));
    refreshArrow_ = ui::viewAs<ui::ImageView>(pullView->viewWithTag(kArrowTag));
    refreshSpinner_ = ui::viewAs<ui::ActivityIndicatorView>(pullView->viewWithTag(kSpinnerTag));
    setStrings(refreshType_);
}

// For content 1000 high in a view of 500 without insets, offset 400 gives 1000 - 900 = 100 still
// below the edge, while offset 552 gives -52: the footer's full height has been pulled into view.
double PullRefreshScrollViewController::gap() const {
    const auto& s = *uiScrollView_;
    return s.contentSize().height - (s.contentOffset().y + s.bounds().height() - s.contentInset().bottom);
}

void PullRefreshScrollViewController::willBeginDragging(ui::ScrollView& s) {
    // A drag begun during a load is not recorded, so didScroll leaves the loading text and hidden
    // arrow alone.
    if (isLoading_) return;
    isDragging_ = true;
    touchPointBegin_ = s.contentOffset();
}

void PullRefreshScrollViewController::didScroll(ui::ScrollView& s) {
    if (&s != uiScrollView_.get() || !refreshHeaderView_) return;
    const ui::Point offset = s.contentOffset();
    touchPointEnd_ = offset;

    // The end of the content is tested before the offset, so content shorter than the view selects
    // the footer even at offset 0. Between the two ends refreshType_ keeps its last value, which
    // is why release checks the distance again.
    if (gap() <= 0) {
        refreshType_ = kFooterMode;
        reValue(refreshFooterView_);
        ui::Rect f = refreshFooterView_->frame();
        refreshFooterView_->setFrame({f.x(), s.contentSize().height, f.width(), f.height()});
        refreshFooterView_->setHidden(false);
    } else if (offset.y > 0) {
        refreshFooterView_->setHidden(true);
    } else {
        refreshType_ = kHeaderMode;
        reValue(refreshHeaderView_);
        refreshFooterView_->setHidden(true);
    }

    // While loading, the reserved space moves to the bottom once the content is scrolled past its
    // top, leaving room for the footer. Returning here keeps the loading text from being replaced
    // by a pull text.
    if (isLoading_ && offset.y > 0) {
        s.setContentInset({0, 0, kPullHeight, 0});
        return;
    }
    if (refreshType_ == kFooterMode && !hasMore_) {
        refreshLabel_->setText(textNoMore_);
        refreshArrow_->setHidden(true);
        return;
    }
    if (!isDragging_ || !refreshLabel_ || refreshType_ == 0) return;
    // Both bars turn at the same distance, a full 52 points: the header at offset -52 or less, the
    // footer at a gap of -52 or less. didEndDragging uses the same limits, so the release text
    // matches what letting go will do.
    const bool pastThreshold = refreshType_ == kHeaderMode ? offset.y <= -kPullHeight : gap() <= -kPullHeight;
    ui::Animation::beginAnimations();
    refreshArrow_->setHidden(false);
    refreshLabel_->setText(pastThreshold ? textRelease_ : textPull_);
    // A full turn and no turn look the same: upright.
    refreshArrow_->layer().setTransform(pastThreshold ? ui::AffineTransform::rotation(M_PI)
                                                      : ui::AffineTransform::identity());
    ui::Animation::commitAnimations();
}

void PullRefreshScrollViewController::didEndDragging(ui::ScrollView& s, bool) {
    if (&s != uiScrollView_.get() || !refreshHeaderView_) return;
    if (isLoading_) return;
    if (refreshType_ == kFooterMode && !hasMore_) return;
    isDragging_ = false;
    if (refreshType_ == kHeaderMode) {
        reValue(refreshHeaderView_);
        if (s.contentOffset().y <= -kPullHeight) startLoading();
    } else if (refreshType_ == kFooterMode) {
        reValue(refreshFooterView_);
        // The offset test matters for short content: 300 high in a view of 500 has a gap of -200
        // without any pull, and would otherwise load on release at offset 0.
        if (gap() <= -kPullHeight && s.contentOffset().y > 0) startLoading();
    }
}

// The flag is set before the handlers run, so scroll events they cause already see a load in
// progress. With refreshType_ at 0 neither handler is called, and so no stop is scheduled.
void PullRefreshScrollViewController::startLoading() {
    isLoading_ = true;
    ui::Animation::animate(kAnimation, [this] {
        uiScrollView_->setContentInset({kPullHeight, 0, 0, 0});
        if (refreshLabel_) refreshLabel_->setText(textLoading_);
        if (refreshArrow_) refreshArrow_->setHidden(true);
        if (refreshSpinner_) refreshSpinner_->startAnimating();
    });
    if (refreshType_ == kHeaderMode) refresh();
    else if (refreshType_ == kFooterMode) moreData();
}

// An override must call scheduleStop too, or isLoading_ stays set and later pulls are ignored. The
// handler's own completion does not end the load; the timer does.
void PullRefreshScrollViewController::refresh() {
    if (refresh_back) refresh_back(*this);
    scheduleStop();
}

void PullRefreshScrollViewController::moreData() {
    if (moreData_back) moreData_back(*this);
    scheduleStop();
}

void PullRefreshScrollViewController::scheduleStop() {
    // The timer holds only a weak reference, so a pending stop does not keep a closed screen
    // alive.
    std::weak_ptr<PullRefreshScrollViewController> weak = selfAs<PullRefreshScrollViewController>();
    foundation::Dispatch::after(kLoadingSeconds, ifAlive(weak, &PullRefreshScrollViewController::stopLoading));
}

void PullRefreshScrollViewController::stopLoading() {
    // Cleared before the closing animation, so a new drag is accepted while the bar is still
    // sliding away.
    isLoading_ = false;
    std::weak_ptr<PullRefreshScrollViewController> weak = selfAs<PullRefreshScrollViewController>();
    ui::Animation::animate(
        kAnimation,
        [this] {
            uiScrollView_->setContentInset({});
            if (refreshArrow_) refreshArrow_->layer().setTransform(ui::AffineTransform::identity());
        },
        ifAlive(weak, [](PullRefreshScrollViewController& self, bool) { self.stopLoadingComplete(); }));
}

// Restores the idle look of the bar last chosen by reValue. The footer is placed again because a
// load may have changed the content height.
void PullRefreshScrollViewController::stopLoadingComplete() {
    if (refreshLabel_) refreshLabel_->setText(textPull_);
    if (refreshArrow_) refreshArrow_->setHidden(false);
    if (refreshFooterView_) {
        ui::Rect f = refreshFooterView_->frame();
        refreshFooterView_->setFrame({f.x(), uiScrollView_->contentSize().height, f.width(), f.height()});
    }
    if (refreshSpinner_) refreshSpinner_->stopAnimating();
}
