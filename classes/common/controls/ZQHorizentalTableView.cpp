/*
 * Shows the rows that meet the visible area as cells placed at row times line width inside a
 * scroll view. A scroll, reported through the observer, updates the strip's offset; cells that
 * left the range then go to the pool and the data source is asked for the missing ones. The data
 * source can take pooled cells back by identifier. Taps arrive through the scroll view, change the
 * selection and reach the delegate a moment later. The data source must be set before reloadData,
 * which fetches the line count and width.
 */
#include "classes/common/controls/ZQHorizentalTableView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Dispatch.h"

// The scroll view keeps its delegate weakly; the strip owns this small forwarder so that it
// can be its own scroll view's delegate without handing out a second owner of itself.
class ZQHorizentalTableView::ScrollObserver : public ui::ScrollViewDelegate {
public:
    explicit ScrollObserver(ZQHorizentalTableView& strip) : strip_(strip) {}
    void didScroll(ui::ScrollView&) override { strip_.scrollViewDidScroll(); }

private:
    ZQHorizentalTableView& strip_;
};

ZQHorizentalTableView::ZQHorizentalTableView(ui::Rect frame)
    : ui::View(frame), scroll_(std::make_shared<ZQScrollView>(ui::Rect({0, 0}, frame.size))),
      observer_(std::make_shared<ScrollObserver>(*this)) {
    scroll_->setBackgroundColor(ui::Color::clear());
    scroll_->setShowsHorizontalScrollIndicator(false);
    scroll_->setShowsVerticalScrollIndicator(false);
    scroll_->setDelegate(observer_);
}

void ZQHorizentalTableView::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    if (!scroll_->superview()) addSubview(scroll_);
}

ZQHorizentalTableView::~ZQHorizentalTableView() = default;

void ZQHorizentalTableView::setFrame(ui::Rect frame) {
    ui::View::setFrame(frame);
    if (scroll_) scroll_->setFrame({{0, 0}, frame.size});
}

std::size_t ZQHorizentalTableView::pooledCellCount(const std::string& identifier) const {
    auto it = pool_.find(identifier);
    return it == pool_.end() ? 0 : it->second.size();
}

bool ZQHorizentalTableView::isReady() const { return lines_ > 0 && lineWidth_ != 0 && !dataSource_.expired(); }

// A selection beyond the current line count reads as -1, the same as no selection.
int ZQHorizentalTableView::selectedRow() const {
    return selected_ && selected_->row < lines_ ? selected_->row : -1;
}

// Divides by the line width, so callers check isReady first. With width 320, lines of 40 and
// offset 50 the range is 1 to 9 (370 / 40 = 9.25), cut to 7 when there are 8 lines.
std::pair<int, int> ZQHorizentalTableView::visibleRange() const {
    int first = static_cast<int>(offset_.x / lineWidth_);
    int last = static_cast<int>((offset_.x + scroll_->frame().width()) / lineWidth_);
    if (last >= lines_) last = lines_ - 1;
    return {first, last};
}

void ZQHorizentalTableView::placeCell(int index) {
    auto ds = dataSource_.lock();
    if (!ds) return;
    auto cell = ds->cellForRowAtIndexPath(*this, {0, index});
    if (!cell) return; // a gap at this position
    // Relies on the line the data source gave the cell, not on the index asked for.
    if (cell->line() == selectedRow()) cell->setSelected(true);
    ui::Rect f = cell->frame();
    f.origin.x = index * lineWidth_;
    cell->setFrame(f);
    scroll_->addSubview(cell);
    // The data source may hand back a cell that is already listed, and it must not be listed
    // twice.
    if (std::find(visible_.begin(), visible_.end(), cell) == visible_.end()) visible_.push_back(cell);
}

// The cells are collected first because removing one changes the subview list being walked. They
// are dropped from the strip without going to the pool.
void ZQHorizentalTableView::clearAllVisibleCells() {
    std::vector<std::shared_ptr<ui::View>> cells;
    for (const auto& v : scroll_->subviews())
        if (std::dynamic_pointer_cast<ZQHorizentalCellView>(v)) cells.push_back(v);
    for (auto& c : cells) c->removeFromSuperview();
    visible_.clear();
}

void ZQHorizentalTableView::addCurrentVisibleCells() {
    if (!isReady()) return;
    auto [first, last] = visibleRange();
    for (int i = first; i <= last; ++i) placeCell(i);
}

void ZQHorizentalTableView::updateCellWhenMoving() {
    if (!isReady()) return;
    auto [first, last] = visibleRange();
    std::vector<std::shared_ptr<ZQHorizentalCellView>> kept;
    // Pooling comes before the missing rows are filled, so that a cell leaving on one side can be
    // dequeued for the other in the same pass. It is deselected on the way so that it does not
    // come back marked.
    for (auto& cell : visible_) {
        if (cell->line() < first || cell->line() > last) {
            pool_[cell->identifier()].push_back(cell);
            cell->setSelected(false);
            cell->removeFromSuperview();
        } else {
            kept.push_back(cell);
        }
    }
    visible_ = std::move(kept);
    int s = selectedRow();
    for (auto& cell : visible_) {
        if (cell->line() == s) {
            cell->setSelected(true);
            break;
        }
    }
    for (int i = first; i <= last; ++i) {
        bool shown = std::any_of(visible_.begin(), visible_.end(), [i](const auto& c) { return c->line() == i; });
        if (!shown) placeCell(i);
    }
}

// The selection is dropped, and without a living data source the line count stays 0 and the strip
// ends up empty.
void ZQHorizentalTableView::reloadData() {
    lines_ = 0;
    selected_.reset();
    if (auto ds = dataSource_.lock()) {
        lines_ = ds->linesInTableView(*this);
        // A data source without a width keeps the last one rather than leaving the strip
        // without cells.
        if (auto w = ds->lineWidthForCellView(*this)) lineWidth_ = *w;
    }
    const ui::Size view = scroll_->frame().size;
    const double total = lines_ * lineWidth_;
    // The content is at least as wide as the view: 5 lines of 40 in a 320 view give 320 and no
    // scroll range, while 10 lines give 400 and a largest offset of 80.
    scroll_->setContentSize(view.width > total ? view : ui::Size{total, view.height});
    const double maxOffset = std::max(scroll_->contentSize().width - view.width, 0.0);
    if (offset_.x > maxOffset) offset_.x = maxOffset;
    scroll_->setContentOffset(offset_);
    clearAllVisibleCells();
    addCurrentVisibleCells();
}

// The cell that has waited longest is taken out of the pool and handed over; null tells the data
// source to create one.
std::shared_ptr<ZQHorizentalCellView> ZQHorizentalTableView::dequeueReusableCellWithIdentifier(
    const std::string& identifier) {
    if (identifier.empty()) return nullptr;
    auto it = pool_.find(identifier);
    if (it == pool_.end() || it->second.empty()) return nullptr;
    auto cell = it->second.front();
    it->second.erase(it->second.begin());
    return cell;
}

std::shared_ptr<ZQHorizentalCellView> ZQHorizentalTableView::cellForIndexPath(
    const std::optional<ui::IndexPath>& ip) const {
    if (!ip) return nullptr;
    for (const auto& cell : visible_)
        if (cell->line() == ip->row) return cell;
    return nullptr;
}

void ZQHorizentalTableView::moveItemToCenter(int index) {
    if (index >= lines_ || lineWidth_ == 0) return;
    const double width = scroll_->frame().width();
    // Row 10 with lines of 40 in a 320 view gives 400 - 140 = 260; row 1 would give -100 and stays
    // at 0. The next line also stops at the end of the content.
    double target = std::max(index * lineWidth_ - (width - lineWidth_) / 2, 0.0);
    offset_ = {std::min(target, std::max(scroll_->contentSize().width - width, 0.0)), 0};
    scroll_->setContentOffset(offset_, false);
    updateCellWhenMoving();
}

void ZQHorizentalTableView::selectTheIndexPath(const ui::IndexPath& ip) {
    if (ip.row >= lines_) return;
    // The selection is stored before the move, because the update at the end of moveItemToCenter
    // marks the cell from it. The delegate is not told.
    selected_ = ip;
    moveItemToCenter(ip.row);
}

void ZQHorizentalTableView::selectTheIndexPathWithoutMove(const ui::IndexPath& ip) {
    if (ip.row >= lines_) return;
    selected_ = ip;
    for (auto& cell : visible_) cell->setSelected(cell->line() == ip.row);
}

void ZQHorizentalTableView::scrollViewDidScroll() {
    offset_ = scroll_->contentOffset();
    // Pulling past the left end gives a negative offset, which would lead to negative rows.
    if (offset_.x < 0) offset_.x = 0;
    updateCellWhenMoving();
}

void ZQHorizentalTableView::touchesBegan(const ui::Touches& touches) {
    if (touches.empty()) return;
    const ui::Touch& t = touches.front();
    // A touch during a drag or while the strip is still gliding does not select, nor does the
    // second tap of a double tap.
    if (scroll_->isDragging() || scroll_->isDecelerating() || t.tapCount != 1) return;
    handleForTapLocation(t.locationInView(this).x);
}

void ZQHorizentalTableView::handleForTapLocation(double x) {
    if (!isReady()) return;
    // A tap at x 100 with offset 50 and lines of 40 hits row 3 (150 / 40 = 3.75). A tap to the
    // right of the last cell counts as the last row.
    int row = static_cast<int>((x + offset_.x) / lineWidth_);
    if (row >= lines_) row = lines_ - 1;
    if (selected_ && selected_->row == row) return;
    for (auto& cell : visible_) {
        if (cell->line() == row) {
            cell->setSelected(true);
            selected_ = ui::IndexPath{0, row};
            std::weak_ptr<ZQHorizentalTableView> weak = selfAs<ZQHorizentalTableView>();
            ui::IndexPath ip = *selected_;
            // The weak handle lets the strip go away during the delay, and the copied path keeps
            // the reported row fixed if the selection changes meanwhile.
            foundation::Dispatch::after(0.01, [weak, ip] {
                if (auto self = weak.lock()) self->tapActionCallback(ip);
            });
        } else {
            cell->setSelected(false);
        }
    }
}

void ZQHorizentalTableView::tapActionCallback(ui::IndexPath ip) {
    if (auto d = delegate_.lock()) d->didSelectRowAtIndexPath(*this, ip);
}
