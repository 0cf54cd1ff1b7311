/*
 * Follows a scroll view through a drag listener and turns its offset into a pull distance. Each
 * offset change places the view and swaps the pull and release texts; a release far enough out
 * starts refreshing. Refreshing adds kHeight to the inset at its edge, and ending takes the same
 * amount off again.
 */
#include "platform/ui/RefreshView.h"

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace ui {

RefreshView::RefreshView(Edge edge) : View(Rect(0, 0, 320, kHeight)), edge_(edge) {
    label_ = std::make_shared<Label>(Rect(0, 16, 320, 20));
    label_->setTextAlignment(TextAlignment::Center);
}

RefreshView::~RefreshView() {
    // A listener_ of 0 means none, as the scroll view numbers its listeners from 1.
    if (auto s = scrollView_.lock(); s && listener_) s->removeDragListener(listener_);
}

void RefreshView::attachTo(const std::shared_ptr<ScrollView>& scrollView) {
    detach();
    if (!scrollView) return;
    scrollView_ = scrollView;
    if (!label_->superview()) addSubview(label_);
    // The scroll view stores this callback, so it holds the view weakly and does nothing once the
    // view is gone.
    std::weak_ptr<View> weak = selfAs<View>();
    listener_ = scrollView->addDragListener([weak](ScrollView& s, bool released) {
        if (auto self = std::static_pointer_cast<RefreshView>(weak.lock())) self->follow(s, released);
    });
    scrollView->addSubview(selfAs<View>());
    place(*scrollView);
    showText();
}

void RefreshView::detach() {
    auto s = scrollView_.lock();
    if (s && listener_) s->removeDragListener(listener_);
    listener_ = 0;
    scrollView_.reset();
    removeFromSuperview();
}

void RefreshView::setTexts(std::string pull, std::string release, std::string loading, std::string noMore) {
    pull_ = std::move(pull);
    release_ = std::move(release);
    loading_ = std::move(loading);
    noMore_ = std::move(noMore);
    showText();
}

void RefreshView::setHasMore(bool more) {
    hasMore_ = more;
    showText();
}

void RefreshView::showText() {
    if (refreshing_) label_->setText(loading_);
    else if (edge_ == Edge::Bottom && !hasMore_) label_->setText(noMore_);
    else label_->setText(armed_ ? release_ : pull_);
}

double RefreshView::pulled(const ScrollView& s) const {
    const double y = s.contentOffset().y;
    // With no top inset, an offset of -60 gives 60 at the top edge; inside the content the result
    // is negative.
    return edge_ == Edge::Top ? s.minContentOffset().y - y : y - s.maxContentOffset().y;
}

void RefreshView::place(ScrollView& s) {
    const double width = s.bounds().width();
    double y = -kHeight;
    // Content shorter than the screen puts the view at the visible bottom instead: height 480, top
    // inset 64 and content 100 give y = 416.
    if (edge_ == Edge::Bottom) y = std::max(s.contentSize().height, s.bounds().height() - s.contentInset().top);
    setFrame(Rect(0, y, width, kHeight));
    label_->setFrame(Rect(0, 16, width, 20));
    // Out of sight unless pulled into view or holding its strip open.
    setHidden(!refreshing_ && pulled(s) <= 0);
}

void RefreshView::follow(ScrollView& s, bool released) {
    place(s);
    if (refreshing_ || (edge_ == Edge::Bottom && !hasMore_)) return;
    // Pulled past 52 points the view is armed; the text is set again only when that line is
    // crossed, not on each move.
    const bool past = pulled(s) >= kHeight;
    if (released) {
        armed_ = false;
        if (past && s.isScrollEnabled()) beginRefreshing();
        else showText();
        return;
    }
    if (past != armed_) {
        armed_ = past;
        showText();
    }
}

void RefreshView::beginRefreshing() {
    if (refreshing_) return;
    // Set before the inset and the callbacks, so a nested call returns at the check above and the
    // strip is widened once.
    refreshing_ = true;
    armed_ = false;
    if (auto s = scrollView_.lock()) {
        EdgeInsets inset = s->contentInset();
        (edge_ == Edge::Top ? inset.top : inset.bottom) += kHeight;
        s->setContentInset(inset);
        // Changing the inset tells no listener, so the view is placed here by hand.
        place(*s);
    }
    showText();
    // Holds the view alive while the owner's action runs, as that may drop the last other
    // reference.
    auto keep = selfAs<View>();
    if (action_) action_();
}

void RefreshView::endRefreshing() {
    if (!refreshing_) return;
    // Cleared first, because the offset change below comes back through follow() and place(),
    // which read it.
    refreshing_ = false;
    if (auto s = scrollView_.lock()) {
        EdgeInsets inset = s->contentInset();
        (edge_ == Edge::Top ? inset.top : inset.bottom) -= kHeight;
        s->setContentInset(inset);
        // Back inside the content now that the strip is closed.
        const Point lo = s->minContentOffset(), hi = s->maxContentOffset(), o = s->contentOffset();
        // A top strip resting at -52 goes back to 0 when the inset is 0 again. An unchanged offset
        // notifies no one, hence the place() after it.
        s->setContentOffset({std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)});
        place(*s);
    }
    showText();
    auto keep = selfAs<View>();
    if (onEnd_) onEnd_();
}

} // namespace ui
