#pragma once
// A view whose content moves under its bounds: content size, offset (the bounds origin) and
// inset, paging, and the delegate calls of dragging and deceleration. A finger dragging over
// it (its pan recogniser) or dragBy() scrolls it; releasing settles the offset at once (the
// next page when paging, else back inside the content), with the platform's calls in order.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class ScrollView;
class PanGestureRecognizer;

// The colour of the scroll indicators: dark on light content, white on dark (recorded, not drawn).
enum class ScrollIndicatorStyle { Default, Black, White };

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void didScroll(ScrollView& /*s*/) {}
    virtual void willBeginDragging(ScrollView& /*s*/) {}
    virtual void willEndDragging(ScrollView& /*s*/, Point /*velocity*/, Point& /*targetOffset*/) {}
    virtual void didEndDragging(ScrollView& /*s*/, bool /*decelerate*/) {}
    virtual void willBeginDecelerating(ScrollView& /*s*/) {}
    virtual void didEndDecelerating(ScrollView& /*s*/) {}
    virtual void didEndScrollingAnimation(ScrollView& /*s*/) {}
    virtual void didZoom(ScrollView& /*s*/) {}
    virtual std::shared_ptr<View> viewForZooming(ScrollView& /*s*/) { return nullptr; }
    virtual bool shouldScrollToTop(ScrollView& /*s*/) { return true; }
    virtual void didScrollToTop(ScrollView& /*s*/) {}
};

class ScrollView : public View {
public:
    explicit ScrollView(Rect frame = {});
    std::string className() const override { return "ScrollView"; }

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size s) { contentSize_ = s; }
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point p);
    void setContentOffset(Point p, bool animated);
    EdgeInsets contentInset() const { return inset_; }
    void setContentInset(EdgeInsets e) { inset_ = e; }
    EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(EdgeInsets e) { indicatorInsets_ = e; }
    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool p) { paging_ = p; }
    // Kept as set; dragging does not consult it.
    bool isDirectionalLockEnabled() const { return directionalLock_; }
    void setDirectionalLockEnabled(bool d) { directionalLock_ = d; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool s) { scrollEnabled_ = s; }
    bool bounces() const { return bounces_; }
    void setBounces(bool b) { bounces_ = b; }
    bool alwaysBounceVertical() const { return bounceV_; }
    void setAlwaysBounceVertical(bool b) { bounceV_ = b; }
    bool alwaysBounceHorizontal() const { return bounceH_; }
    void setAlwaysBounceHorizontal(bool b) { bounceH_ = b; }
    bool showsHorizontalScrollIndicator() const { return showsH_; }
    void setShowsHorizontalScrollIndicator(bool s) { showsH_ = s; }
    bool showsVerticalScrollIndicator() const { return showsV_; }
    void setShowsVerticalScrollIndicator(bool s) { showsV_ = s; }
    ScrollIndicatorStyle indicatorStyle() const { return indicatorStyle_; }
    void setIndicatorStyle(ScrollIndicatorStyle s) { indicatorStyle_ = s; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool s) { scrollsToTop_ = s; }
    double zoomScale() const { return zoom_; }
    void setZoomScale(double z);
    double minimumZoomScale() const { return minZoom_; }
    void setMinimumZoomScale(double z) { minZoom_ = z; }
    double maximumZoomScale() const { return maxZoom_; }
    void setMaximumZoomScale(double z) { maxZoom_ = z; }
    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ScrollViewDelegate>& d) { delegate_ = d; }

    bool isDragging() const { return dragging_; }
    bool isTracking() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    // The offsets the content rests between (with the insets).
    Point minContentOffset() const;
    Point maxContentOffset() const;
    void scrollRectToVisible(Rect r, bool animated);

    // A finger on the content: begin, move by a distance (content moves with the finger,
    // so the offset changes by the opposite amount), release with the content's velocity in
    // points per millisecond (positive while the offset grows, i.e. against the finger), which
    // is also what willEndDragging receives.
    void beginDragging();
    void dragBy(Point fingerDelta);
    void endDragging(Point velocity = {});
    // The whole gesture in one call, in `steps` moves.
    void drag(Point fingerDelta, int steps = 4, Point velocity = {});

    void didMoveToWindow() override;

    // Listeners beside the delegate (views riding on the content, such as refresh views): told
    // after each offset change, and when the finger lifts before the offset settles (released).
    using DragListener = std::function<void(ScrollView&, bool released)>;
    int addDragListener(DragListener listener);
    void removeDragListener(int id);

protected:
    // Called after every offset change (tables lay their rows out again).
    virtual void contentOffsetChanged() {}

private:
    Size contentSize_;
    EdgeInsets inset_, indicatorInsets_;
    bool paging_ = false;
    bool scrollEnabled_ = true;
    bool directionalLock_ = false;
    bool bounces_ = true;
    bool bounceV_ = false, bounceH_ = false;
    bool showsH_ = true, showsV_ = true;
    ScrollIndicatorStyle indicatorStyle_ = ScrollIndicatorStyle::Default;
    bool scrollsToTop_ = true;
    double zoom_ = 1, minZoom_ = 1, maxZoom_ = 1;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    bool dragging_ = false;
    bool decelerating_ = false;
    std::shared_ptr<PanGestureRecognizer> pan_;
    Point panLast_;
    std::vector<std::pair<int, DragListener>> listeners_;
    int nextListener_ = 1;

    void tellListeners(bool released);
};

} // namespace ui
