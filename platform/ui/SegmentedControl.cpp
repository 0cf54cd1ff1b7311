/*
 * Keeps a row of segments and the index of the selected one, and turns touches into selection. A
 * touch is matched against the rectangles from rectForSegment and handed to tapSegment, the one
 * place here that sends ValueChanged; choosing an index from code is silent. Inserting and
 * removing adjust the index so that it stays with the same segment. Lookups with an index out of
 * range give an empty value, and per-segment setters ignore it.
 */
#include "platform/ui/SegmentedControl.h"

namespace ui {

SegmentedControl::SegmentedControl(std::vector<std::string> titles) {
    for (auto& t : titles) {
        Segment seg;
        // The vector was taken by value, so its strings can be moved out without touching the
        // caller's.
        seg.title = std::move(t);
        segments_.push_back(std::move(seg));
    }
    // Allows 60 per segment and counts an empty list as one: three titles give a width of 180,
    // none gives 60.
    setFrame({0, 0, 60.0 * double(std::max<std::size_t>(1, segments_.size())), 29});
}

void SegmentedControl::setSelectedSegmentIndex(int i) {
    // An index out of range clears the selection instead of being ignored.
    selected_ = (i >= 0 && i < numberOfSegments()) ? i : kNoSegment;
}

std::string SegmentedControl::titleForSegment(int i) const {
    return i >= 0 && i < numberOfSegments() ? segments_[static_cast<std::size_t>(i)].title : std::string();
}

void SegmentedControl::setTitle(const std::string& title, int segment) {
    if (segment >= 0 && segment < numberOfSegments()) segments_[static_cast<std::size_t>(segment)].title = title;
}

void SegmentedControl::setImage(std::optional<Image> image, int segment) {
    if (segment >= 0 && segment < numberOfSegments()) segments_[static_cast<std::size_t>(segment)].image = std::move(image);
}

void SegmentedControl::insertSegment(const std::string& title, int at, bool) {
    // Clamping makes any position usable: -3 inserts at the front and a number past the end
    // appends.
    at = std::clamp(at, 0, numberOfSegments());
    Segment seg;
    seg.title = title;
    segments_.insert(segments_.begin() + at, std::move(seg));
    // With segment 1 selected, an insert at 0 or 1 moves the selection to 2 and an insert at 2
    // leaves it. No selection is -1, below every clamped position, so it stays as it is.
    if (selected_ >= at) ++selected_;
}

void SegmentedControl::removeSegment(int at, bool) {
    if (at < 0 || at >= numberOfSegments()) return;
    segments_.erase(segments_.begin() + at);
    // Removing the selected segment selects nothing; removing segment 0 while 2 is selected gives
    // 1, the same segment in its new place.
    if (selected_ == at) selected_ = kNoSegment;
    else if (selected_ > at) --selected_;
}

void SegmentedControl::removeAllSegments() {
    segments_.clear();
    selected_ = kNoSegment;
}

void SegmentedControl::setEnabled(bool enabled, int segment) {
    if (segment >= 0 && segment < numberOfSegments()) segments_[static_cast<std::size_t>(segment)].enabled = enabled;
}

bool SegmentedControl::isEnabledForSegment(int segment) const {
    return segment >= 0 && segment < numberOfSegments() && segments_[static_cast<std::size_t>(segment)].enabled;
}

void SegmentedControl::setWidth(double w, int segment) {
    if (segment >= 0 && segment < numberOfSegments()) segments_[static_cast<std::size_t>(segment)].width = w;
}

int SegmentedControl::indexOfTitle(const std::string& title) const {
    for (int i = 0; i < numberOfSegments(); ++i)
        if (segments_[static_cast<std::size_t>(i)].title == title) return i;
    return -1;
}

// Segments with a positive width keep it and the others share what is left equally. With bounds
// 300 wide and widths 100, 0 and 0, each flexible segment gets 100 and segment 2 starts at 200.
// When the fixed widths use up the bounds, the share is 0, not negative.
Rect SegmentedControl::rectForSegment(int i) const {
    if (i < 0 || i >= numberOfSegments()) return {};
    double fixed = 0;
    int flexible = 0;
    for (const auto& s : segments_) {
        if (s.width > 0) fixed += s.width;
        else ++flexible;
    }
    double flexWidth = flexible ? std::max(0.0, bounds().width() - fixed) / flexible : 0;
    double x = 0;
    for (int k = 0; k < i; ++k) {
        const auto& s = segments_[static_cast<std::size_t>(k)];
        x += s.width > 0 ? s.width : flexWidth;
    }
    const auto& s = segments_[static_cast<std::size_t>(i)];
    return {x, 0, s.width > 0 ? s.width : flexWidth, bounds().height()};
}

void SegmentedControl::tapSegment(int i) {
    if (!isEnabled() || !isEnabledForSegment(i)) return;
    // A handler may drop the last outside reference to the control, and momentary_ is still read
    // after the handlers have run.
    auto keep = selfAs<SegmentedControl>();
    // Tapping the selected segment again sends nothing, except in momentary mode, where each tap
    // counts.
    bool changed = i != selected_ || momentary_;
    selected_ = i;
    if (changed) sendActionsForControlEvents(ValueChanged);
    // Cleared after the event, so that handlers can still read which segment was tapped.
    if (momentary_) selected_ = kNoSegment;
}

void SegmentedControl::tapped(const Touch& t) {
    // Segments are tried from the left and the first hit wins; a touch beyond the last one does
    // nothing.
    Point p = t.locationInView(this);
    for (int i = 0; i < numberOfSegments(); ++i)
        if (rectForSegment(i).contains(p)) return tapSegment(i);
}

std::string SegmentedControl::visibleText() const {
    std::string out;
    for (int i = 0; i < numberOfSegments(); ++i) {
        if (i) out += " | ";
        // Titles One and Two with the second selected read "One | *Two".
        if (i == selected_) out += "*";
        out += segments_[static_cast<std::size_t>(i)].title;
    }
    return out;
}

} // namespace ui
