/*
 * Lays out a scrolling list of sections and rows and keeps cells only for the rows in view.
 * computeLayout asks the data source and delegate for counts and heights and stores running
 * positions; layoutSubviews compares these with the bounds, recycles cells that left and requests
 * those that arrived. Queries load the layout on first use through ensureLoaded. Inserts and
 * deletes end in a full reload, delayed while updates are batched. The methods for a person's
 * actions consult the delegate, whereas selectRow and deselectRow change the selection without
 * asking it.
 */
#include "platform/ui/TableView.h"

#include <algorithm>

#include "platform/ui/Label.h"

namespace ui {

// The style sets the default height of section headers and footers, 22 for plain and 10 otherwise,
// used where the delegate gives none.
TableView::TableView(Rect frame, TableViewStyle style)
    : ScrollView(frame), style_(style), headerHeight_(style == TableViewStyle::Plain ? 22 : 10),
      footerHeight_(style == TableViewStyle::Plain ? 22 : 10) {
    setAlwaysBounceVertical(true);
}

void TableView::setDelegate(const std::shared_ptr<TableViewDelegate>& d) {
    tableDelegate_ = d;
    // The base class gets the same object, so one delegate serves both scrolling and the table.
    ScrollView::setDelegate(d);
}

void TableView::setTableHeaderView(std::shared_ptr<View> v) {
    if (tableHeader_) tableHeader_->removeFromSuperview();
    tableHeader_ = std::move(v);
    if (tableHeader_) addSubview(tableHeader_);
    // Section 0 starts below this view, so a new height shifts every stored position. Before the
    // first load there are none to correct.
    if (loaded_) computeLayout();
    setNeedsLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> v) {
    if (tableFooter_) tableFooter_->removeFromSuperview();
    tableFooter_ = std::move(v);
    if (tableFooter_) addSubview(tableFooter_);
    if (loaded_) computeLayout();
    setNeedsLayout();
}

void TableView::setBackgroundView(std::shared_ptr<View> v) {
    if (background_) background_->removeFromSuperview();
    background_ = std::move(v);
    // Goes behind everything else at index 0; layoutSubviews relies on that when it works out
    // where to insert a cell.
    if (background_) insertSubview(background_, 0);
}

void TableView::ensureLoaded() {
    if (!loaded_) reloadData();
}

// Rebuilds all positions with a running y and touches no cells, so callers recycle or lay out
// around it. In a plain table with no header view, a titled section with two rows of 44 and
// default heights has its header at 0, rows at 22 and 66, and its bottom at 110.
void TableView::computeLayout() {
    auto ds = dataSource();
    auto dl = delegate();
    sections_.clear();
    // True while no height is negative or NaN. Only then do positions never step backwards, which
    // the binary searches depend on.
    ordered_ = true;
    int n = 0;
    if (ds) {
        ++questions_.sections;
        // A negative count is treated as zero, here and for rows.
        n = std::max(0, ds->numberOfSections(*this));
    }
    double y = tableHeader_ ? tableHeader_->frame().height() : 0;
    for (int s = 0; s < n; ++s) {
        Section sec;
        ++questions_.rows;
        sec.rows = std::max(0, ds->numberOfRows(*this, s));
        sec.headerTitle = ds->titleForHeader(*this, s);
        sec.footerTitle = ds->titleForFooter(*this, s);
        // A negative answer, or no delegate, means the default: headerHeight_ when the section has
        // a title or a view or the table is grouped, otherwise 0. Footers follow the same rule.
        double hh = dl ? dl->heightForHeader(*this, s) : -1;
        if (hh < 0) {
            // The view is requested just to learn whether there is one and is dropped again;
            // layoutSubviews asks for it anew, so the delegate can be asked several times.
            bool has = !sec.headerTitle.empty() || (dl && dl->viewForHeader(*this, s));
            hh = has || style_ == TableViewStyle::Grouped ? headerHeight_ : 0;
        }
        double fh = dl ? dl->heightForFooter(*this, s) : -1;
        if (fh < 0) {
            bool has = !sec.footerTitle.empty() || (dl && dl->viewForFooter(*this, s));
            fh = has || style_ == TableViewStyle::Grouped ? footerHeight_ : 0;
        }
        sec.headerHeight = hh;
        sec.footerHeight = fh;
        sec.top = y;
        y += hh;
        sec.rowHeights.reserve(static_cast<std::size_t>(sec.rows));
        // One entry more than there are rows: the last one marks where the rows end and the footer
        // begins.
        sec.rowTops.reserve(static_cast<std::size_t>(sec.rows) + 1);
        bool ordered = hh >= 0 && fh >= 0;
        for (int r = 0; r < sec.rows; ++r) {
            double h = -1;
            if (dl) {
                ++questions_.heights;
                h = dl->heightForRow(*this, {s, r});
            }
            // A negative height from the delegate also means the default.
            if (h < 0) h = rowHeight_;
            ordered = ordered && h >= 0;
            sec.rowHeights.push_back(h);
            sec.rowTops.push_back(y);
            y += h;
        }
        sec.rowTops.push_back(y);
        y += fh;
        sec.bottom = y;
        ordered_ = ordered_ && ordered;
        sections_.push_back(std::move(sec));
    }
    if (tableFooter_) y += tableFooter_->frame().height();
    setContentSize({bounds().width(), y});
    indexTitles_ = ds ? ds->sectionIndexTitles(*this) : std::vector<std::string>{};
    // Selections of rows that no longer exist go.
    for (auto it = selected_.begin(); it != selected_.end();) {
        // The section is tested first, so that a section which is gone never indexes sections_.
        if (it->section >= n || it->row >= sections_[static_cast<std::size_t>(it->section)].rows)
            it = selected_.erase(it);
        else
            ++it;
    }
}

double TableView::totalHeight() const { return contentSize().height; }

// Takes a row's cell off the screen and queues it for reuse. The map entry goes before the
// delegate is told, so during that call the row no longer counts as visible. A cell with an empty
// identifier can't be asked for again and is let go.
void TableView::recycle(const IndexPath& ip) {
    auto it = visible_.find(ip);
    if (it == visible_.end()) return;
    auto cell = it->second;
    visible_.erase(it);
    cell->removeFromSuperview();
    if (auto dl = delegate()) dl->didEndDisplayingCell(*this, *cell, ip);
    if (cell->reuseIdentifier().empty()) return;
    reuse_[cell->reuseIdentifier()].push_back({cell, ++queued_});
    // A list that names each row's cell apart would otherwise keep one cell per row scrolled
    // past: the queue keeps what a screenful can take again and lets the longest queued go.
    const std::size_t bound = kQueuedCellsPast + visible_.size();
    // Each pass counts all queued cells and drops one while there are too many. Cells join at the
    // back with rising order numbers, so the front of a queue is its oldest and comparing fronts
    // finds the oldest of all. Emptied queues are erased, which keeps front() valid.
    for (;;) {
        std::size_t n = 0;
        auto oldest = reuse_.end();
        for (auto q = reuse_.begin(); q != reuse_.end(); ++q) {
            n += q->second.size();
            if (oldest == reuse_.end() || q->second.front().order < oldest->second.front().order) oldest = q;
        }
        if (n <= bound) break;
        oldest->second.erase(oldest->second.begin());
        if (oldest->second.empty()) reuse_.erase(oldest);
    }
}

void TableView::recycleAll() {
    // Works on a copy because recycle erases from visible_ during the loop.
    auto keys = visible_;
    for (auto& [ip, cell] : keys) recycle(ip);
    for (auto& [s, v] : headers_) v->removeFromSuperview();
    for (auto& [s, v] : footers_) v->removeFromSuperview();
    headers_.clear();
    footers_.clear();
}

void TableView::reloadData() {
    // Set first, so that a callback asking the table for its counts during the reload doesn't
    // start another one through ensureLoaded.
    loaded_ = true;
    recycleAll();
    computeLayout();
    Point o = contentOffset(), hi = maxContentOffset(), lo = minContentOffset();
    // Content may have shrunk: an offset of 500 with a new maximum of 300 becomes 300. During a
    // drag the offset is left alone.
    if (!isDragging()) setBoundsOriginRaw({std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)});
    setNeedsLayout();
}

void TableView::reloadRows(const std::vector<IndexPath>& rows, TableViewRowAnimation) {
    ensureLoaded();
    // With the old cells gone from visible_, the next layout has to ask the data source for these
    // rows again.
    for (const auto& ip : rows) recycle(ip);
    computeLayout();
    setNeedsLayout();
}

void TableView::reloadSections(const std::set<int>& sections, TableViewRowAnimation) {
    ensureLoaded();
    auto keys = visible_;
    for (auto& [ip, cell] : keys)
        if (sections.count(ip.section)) recycle(ip);
    computeLayout();
    setNeedsLayout();
}

// The paths aren't needed, since a full reload reads the new counts from the data source, which
// must already be up to date. Inside a batch the reload waits for endUpdates.
void TableView::insertRows(const std::vector<IndexPath>&, TableViewRowAnimation) {
    if (updateDepth_ > 0) return;
    reloadData();
}

void TableView::deleteRows(const std::vector<IndexPath>& rows, TableViewRowAnimation) {
    // Done even inside a batch, so deleted rows lose their selection at once.
    for (const auto& ip : rows) selected_.erase(ip);
    if (updateDepth_ > 0) return;
    reloadData();
}

void TableView::insertSections(const std::set<int>&, TableViewRowAnimation) {
    if (updateDepth_ > 0) return;
    reloadData();
}

void TableView::deleteSections(const std::set<int>&, TableViewRowAnimation) {
    if (updateDepth_ > 0) return;
    reloadData();
}

void TableView::beginUpdates() { ++updateDepth_; }

void TableView::endUpdates() {
    // Batches nest: after two begins, the first end only counts down and the second reloads once.
    // An end without a begin does nothing.
    if (updateDepth_ > 0 && --updateDepth_ == 0) reloadData();
}

int TableView::numberOfSections() {
    ensureLoaded();
    return static_cast<int>(sections_.size());
}

int TableView::numberOfRowsInSection(int section) {
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return 0;
    return sections_[static_cast<std::size_t>(section)].rows;
}

std::vector<std::string> TableView::sectionIndexTitles() {
    ensureLoaded();
    return indexTitles_;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    auto it = reuse_.find(identifier);
    if (it == reuse_.end() || it->second.empty()) return nullptr;
    // Takes the most recently queued cell and leaves the older ones to be dropped first. Selection
    // and highlight are cleared because they belonged to the cell's previous row.
    auto cell = it->second.back().cell;
    it->second.pop_back();
    if (it->second.empty()) reuse_.erase(it);
    cell->setSelected(false);
    cell->setHighlighted(false);
    cell->prepareForReuse();
    return cell;
}

void TableView::registerCell(const std::string& identifier, CellFactory factory) {
    factories_[identifier] = std::move(factory);
}

// Tries a queued cell, then the registered factory, then a default cell carrying the identifier,
// so an unregistered identifier still gets a cell.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier, IndexPath) {
    if (auto c = dequeueReusableCell(identifier)) return c;
    auto it = factories_.find(identifier);
    if (it != factories_.end()) return it->second(identifier);
    return std::make_shared<TableViewCell>(TableViewCellStyle::Default, identifier);
}

Rect TableView::rectForHeaderInSection(int section) {
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
    const auto& s = sections_[static_cast<std::size_t>(section)];
    return {0, s.top, bounds().width(), s.headerHeight};
}

Rect TableView::rectForFooterInSection(int section) {
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
    const auto& s = sections_[static_cast<std::size_t>(section)];
    // The footer starts where the rows end, which is the extra last entry of rowTops.
    return {0, s.rowTops.back(), bounds().width(), s.footerHeight};
}

Rect TableView::rectForRow(IndexPath ip) {
    ensureLoaded();
    if (ip.section < 0 || ip.section >= static_cast<int>(sections_.size())) return {};
    const auto& s = sections_[static_cast<std::size_t>(ip.section)];
    if (ip.row < 0 || ip.row >= s.rows) return {};
    const auto r = static_cast<std::size_t>(ip.row);
    return {0, s.rowTops[r], bounds().width(), s.rowHeights[r]};
}

// Gives a range of section indexes whose end is excluded. For sections at 0–100, 100–200 and
// 200–300 and a rect from 120 to 200, the result is 1 to 2, just the middle one. Without rising
// positions it returns everything and leaves the testing to the caller.
TableView::Span TableView::sectionsMeeting(const Rect& r) const {
    const int n = static_cast<int>(sections_.size());
    if (!ordered_) return {0, n};
    // Sections lie one after another: those ending above the rect, then those meeting it.
    auto first = std::partition_point(sections_.begin(), sections_.end(),
                                      [&](const Section& s) { return s.bottom <= r.minY(); });
    auto end = std::partition_point(first, sections_.end(), [&](const Section& s) { return s.top < r.maxY(); });
    return {static_cast<int>(first - sections_.begin()), static_cast<int>(end - sections_.begin())};
}

// With four rows of 44 starting at 0 and a rect from 50 to 120, the first row ending past 50 is
// row 1 and the first starting at or past 120 is row 3, so rows 1 and 2 are returned.
TableView::Span TableView::rowsMeeting(const Section& sec, const Rect& r) const {
    if (!ordered_) return {0, sec.rows};
    // rowTops[i + 1] is where row i ends.
    auto first = std::upper_bound(sec.rowTops.begin() + 1, sec.rowTops.end(), r.minY()) - (sec.rowTops.begin() + 1);
    // The search stops short of the extra last entry, so the end can't exceed the number of rows,
    // and an empty section gives 0 to 0.
    auto end = std::lower_bound(sec.rowTops.begin() + first, sec.rowTops.end() - 1, r.maxY()) - sec.rowTops.begin();
    return {static_cast<int>(first), static_cast<int>(end)};
}

// Clears views of sections that the loop in layoutSubviews won't visit. A section that no longer
// exists gets an empty rectangle, so its view goes as well.
void TableView::dropHeadersAndFootersOutside(const Rect& visibleRect) {
    auto drop = [&](std::map<int, std::shared_ptr<View>>& views, auto rectOf) {
        for (auto it = views.begin(); it != views.end();) {
            Rect r = (this->*rectOf)(it->first);
            if (r.height() > 0 && r.intersects(visibleRect)) {
                ++it;
                continue;
            }
            it->second->removeFromSuperview();
            it = views.erase(it);
        }
    };
    drop(headers_, &TableView::rectForHeaderInSection);
    drop(footers_, &TableView::rectForFooterInSection);
}

Rect TableView::rectForSection(int section) {
    Rect h = rectForHeaderInSection(section);
    Rect f = rectForFooterInSection(section);
    return {0, h.y(), bounds().width(), f.maxY() - h.y()};
}

void TableView::placeTableViews() {
    if (tableHeader_) {
        Rect f = tableHeader_->frame();
        tableHeader_->setFrame({0, 0, bounds().width(), f.height()});
    }
    if (tableFooter_) {
        Rect f = tableFooter_->frame();
        // Content 500 high with a footer view of 40 puts it at 460, since computeLayout counted
        // its height last.
        tableFooter_->setFrame({0, totalHeight() - f.height(), bounds().width(), f.height()});
    }
    // The bounds move with the scroll offset, so following them keeps the background still on the
    // screen.
    if (background_) background_->setFrame(bounds());
}

void TableView::layoutSubviews() {
    // Callbacks made below may call cellForRow or similar methods, which lay out again; the flag
    // stops that from nesting.
    if (laying_) return;
    laying_ = true;
    ensureLoaded();
    placeTableViews();
    auto ds = dataSource();
    auto dl = delegate();
    // The origin of the bounds is the scroll offset, so this is the visible part in content
    // coordinates.
    Rect visibleRect = bounds();
    // Rows that left the view go to the reuse queue first, so that new rows can take them.
    auto current = visible_;
    for (auto& [ip, cell] : current) {
        Rect r = rectForRow(ip);
        // An empty rectangle means that the row no longer exists or has no height.
        if (r.isEmpty() || !r.intersects(visibleRect)) recycle(ip);
    }
    dropHeadersAndFootersOutside(visibleRect);
    const Span shown = sectionsMeeting(visibleRect);
    for (int s = shown.first; s < shown.end; ++s) {
        const Section& sec = sections_[static_cast<std::size_t>(s)];
        Rect hr = rectForHeaderInSection(s);
        if (hr.height() > 0 && hr.intersects(visibleRect)) {
            // A header is created once and then only moved while it stays in view. The delegate's
            // view comes first, and a label with the title is the fallback. Footers work the same
            // way.
            if (!headers_.count(s)) {
                std::shared_ptr<View> hv = dl ? dl->viewForHeader(*this, s) : nullptr;
                if (!hv && !sec.headerTitle.empty()) {
                    auto label = std::make_shared<Label>();
                    label->setText(sec.headerTitle);
                    hv = label;
                }
                if (hv) {
                    headers_[s] = hv;
                    addSubview(hv);
                }
            }
            if (headers_.count(s)) headers_[s]->setFrame(hr);
        } else if (headers_.count(s)) {
            headers_[s]->removeFromSuperview();
            headers_.erase(s);
        }
        Rect fr = rectForFooterInSection(s);
        if (fr.height() > 0 && fr.intersects(visibleRect)) {
            if (!footers_.count(s)) {
                std::shared_ptr<View> fv = dl ? dl->viewForFooter(*this, s) : nullptr;
                if (!fv && !sec.footerTitle.empty()) {
                    auto label = std::make_shared<Label>();
                    label->setText(sec.footerTitle);
                    fv = label;
                }
                if (fv) {
                    footers_[s] = fv;
                    addSubview(fv);
                }
            }
            if (footers_.count(s)) footers_[s]->setFrame(fr);
        } else if (footers_.count(s)) {
            footers_[s]->removeFromSuperview();
            footers_.erase(s);
        }
        const Span rows = rowsMeeting(sec, visibleRect);
        for (int r = rows.first; r < rows.end; ++r) {
            IndexPath ip{s, r};
            Rect rr = rectForRow(ip);
            // Needed when the positions aren't ordered, as the range then covers every row.
            if (!rr.intersects(visibleRect)) continue;
            auto it = visible_.find(ip);
            if (it == visible_.end()) {
                if (!ds) continue;
                ++questions_.cells;
                auto cell = ds->cellForRow(*this, ip);
                // A row without a cell stays blank and is asked for again at the next layout.
                if (!cell) continue;
                cell->setFrame(rr);
                // Selection and editing belong to the table, not the cell, so a cell that comes
                // from another row must be given this row's state.
                cell->setSelected(selected_.count(ip) > 0);
                cell->setEditing(editing_);
                if (dl) dl->willDisplayCell(*this, *cell, ip);
                // Cells stay in row order among the subviews, under headers and footers.
                std::size_t before = static_cast<std::size_t>(std::distance(visible_.begin(), visible_.lower_bound(ip)));
                // The map is sorted by path, so the count of visible rows before this one is its
                // place. With rows 3, 4 and 6 of one section shown, row 5 goes to index 2, or 3
                // when a background view takes index 0.
                insertSubview(cell, (background_ ? 1 : 0) + before);
                visible_[ip] = cell;
            } else {
                it->second->setFrame(rr);
            }
        }
    }
    laying_ = false;
}

std::shared_ptr<TableViewCell> TableView::cellForRow(IndexPath ip) {
    // Pending layout runs first, so the answer fits the current scroll position. A row out of view
    // gives null.
    layoutIfNeeded();
    auto it = visible_.find(ip);
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    layoutIfNeeded();
    std::vector<std::shared_ptr<TableViewCell>> out;
    for (auto& [ip, c] : visible_) out.push_back(c);
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    layoutIfNeeded();
    std::vector<IndexPath> out;
    for (auto& [ip, c] : visible_) out.push_back(ip);
    return out;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) {
    // Compares addresses, so only a cell now on screen is found; one waiting in the reuse queue
    // has no path.
    for (auto& [ip, c] : visible_)
        if (c.get() == &cell) return ip;
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) {
    ensureLoaded();
    if (!ordered_) {
        // Without rising positions a binary search could miss, so every row is tried.
        for (int s = 0; s < static_cast<int>(sections_.size()); ++s)
            for (int r = 0; r < sections_[static_cast<std::size_t>(s)].rows; ++r)
                if (rectForRow({s, r}).contains(p)) return IndexPath{s, r};
        return std::nullopt;
    }
    // Only one row can hold the point: the one starting at or above it in the section it is in.
    auto sec = std::partition_point(sections_.begin(), sections_.end(),
                                    [&](const Section& s) { return s.bottom <= p.y; });
    // Rejects points below the last section and above the first, such as those on the table's
    // header view.
    if (sec == sections_.end() || !(sec->top <= p.y)) return std::nullopt;
    // Finds the first top past the point, so the row is the one before. For tops 22 and 66 and an
    // end of 110, y = 70 gives 2 and so row 1. A result of 0 lies in the section header, one above
    // the row count in the footer.
    auto next = std::upper_bound(sec->rowTops.begin(), sec->rowTops.end(), p.y) - sec->rowTops.begin();
    if (next == 0 || next > sec->rows) return std::nullopt;
    IndexPath ip{static_cast<int>(sec - sections_.begin()), static_cast<int>(next - 1)};
    // Also checks x, which the search ignored.
    if (rectForRow(ip).contains(p)) return ip;
    return std::nullopt;
}

std::shared_ptr<View> TableView::headerViewForSection(int section) {
    layoutIfNeeded();
    auto it = headers_.find(section);
    return it == headers_.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerViewForSection(int section) {
    layoutIfNeeded();
    auto it = footers_.find(section);
    return it == footers_.end() ? nullptr : it->second;
}

void TableView::scrollToRow(IndexPath ip, TableViewScrollPosition pos, bool animated) {
    Rect r = rectForRow(ip);
    // An empty rectangle at 0 is what a missing row gives. Falling back to the header lets a
    // section without rows be scrolled to by asking for its row 0.
    if (r.isEmpty() && r.y() == 0) {
        if (ip.section >= static_cast<int>(sections_.size())) return;
        r = rectForHeaderInSection(ip.section);
    }
    double h = bounds().height();
    Point o = contentOffset();
    switch (pos) {
    case TableViewScrollPosition::Top: o.y = r.y(); break;
    case TableViewScrollPosition::Middle: o.y = r.midY() - h / 2; break;
    case TableViewScrollPosition::Bottom: o.y = r.maxY() - h; break;
    // Moves as little as possible: at offset 0 with a height of 400, a row from 420 to 464 scrolls
    // to 64. The top is tested last, so a row taller than the view shows its beginning.
    case TableViewScrollPosition::None:
        if (r.maxY() > o.y + h) o.y = r.maxY() - h;
        if (r.y() < o.y) o.y = r.y();
        break;
    }
    Point lo = minContentOffset(), hi = maxContentOffset();
    // The row may not reach the wanted place near either end; the last row can't be scrolled to
    // the top if that would pass the end of the content.
    o.y = std::clamp(o.y, lo.y, hi.y);
    setContentOffset(o, animated);
    layoutIfNeeded();
}

void TableView::selectRow(std::optional<IndexPath> ip, bool animated, TableViewScrollPosition pos) {
    ensureLoaded();
    if (!allowsMultiple_) {
        // Loops over a copy because deselectRow erases from selected_. It also runs without a
        // path, so passing none clears a single selection.
        for (auto& s : std::set<IndexPath>(selected_)) deselectRow(s, animated);
    }
    if (!ip) return;
    selected_.insert(*ip);
    // A row out of view has no cell to change; it picks up its selection in layoutSubviews when it
    // appears.
    if (auto it = visible_.find(*ip); it != visible_.end()) it->second->setSelected(true, animated);
    if (pos != TableViewScrollPosition::None) scrollToRow(*ip, pos, animated);
}

void TableView::deselectRow(IndexPath ip, bool animated) {
    selected_.erase(ip);
    if (auto it = visible_.find(ip); it != visible_.end()) it->second->setSelected(false, animated);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selected_.empty()) return std::nullopt;
    // With several rows selected, this is the first in path order, not the latest chosen.
    return *selected_.begin();
}

void TableView::userSelectRow(IndexPath ip) {
    ensureLoaded();
    if (!allowsSelection_ || (editing_ && !allowsSelectionEditing_)) return;
    // Delegate calls below may release the table, so a reference is held until the method ends.
    auto keep = selfAs<TableView>();
    auto dl = delegate();
    std::optional<IndexPath> target = ip;
    // The delegate may redirect the tap to another row or refuse it with an empty result.
    if (dl) target = dl->willSelectRow(*this, ip);
    if (!target) return;
    if (!allowsMultiple_) {
        // A copy again, since deselectRow and the delegate may change the set during the loop.
        for (auto& s : std::set<IndexPath>(selected_)) {
            if (s == *target) continue;
            std::optional<IndexPath> d = s;
            if (dl) d = dl->willDeselectRow(*this, s);
            // A refusal leaves the old row selected, and the new one is still added below.
            if (!d) continue;
            deselectRow(*d, false);
            if (dl) dl->didDeselectRow(*this, *d);
        }
    } else if (selected_.count(*target)) {
        // With multiple selection, a tap on a selected row switches it off. The method ends here
        // even when the delegate refuses, so didSelectRow isn't called.
        std::optional<IndexPath> d = *target;
        if (dl) d = dl->willDeselectRow(*this, *target);
        if (d) {
            deselectRow(*d, false);
            if (dl) dl->didDeselectRow(*this, *d);
        }
        return;
    }
    // In single mode a tap on the selected row adds nothing to the set, but the delegate still
    // hears didSelectRow.
    selected_.insert(*target);
    if (auto it = visible_.find(*target); it != visible_.end()) it->second->setSelected(true);
    if (dl) dl->didSelectRow(*this, *target);
}

void TableView::userTappedCell(TableViewCell& cell) {
    if (auto ip = indexPathForCell(cell)) userSelectRow(*ip);
}

bool TableView::userTapSectionIndex(const std::string& title) {
    auto titles = sectionIndexTitles();
    auto it = std::find(titles.begin(), titles.end(), title);
    if (it == titles.end()) return false;
    auto ds = dataSource();
    int index = static_cast<int>(it - titles.begin());
    // The data source may map several titles to one section or skip sections; without one, the
    // title's position is the section number.
    int section = ds ? ds->sectionForSectionIndexTitle(*this, title, index) : index;
    if (section < 0 || section >= numberOfSections()) return false;
    scrollToRow({section, 0}, TableViewScrollPosition::Top, false);
    return true;
}

bool TableView::userDeleteRow(IndexPath ip) {
    ensureLoaded();
    auto ds = dataSource();
    // Deleting needs the data source's consent and, if there is a delegate, its Delete style;
    // otherwise the result is false and nothing has changed.
    if (!ds || !ds->canEditRow(*this, ip)) return false;
    auto dl = delegate();
    auto style = dl ? dl->editingStyleForRow(*this, ip) : TableViewCellEditingStyle::Delete;
    if (style != TableViewCellEditingStyle::Delete) return false;
    auto keep = selfAs<TableView>();
    // The table removes no row itself: the data source changes its data and then tells the table,
    // for example through deleteRows. True means that the request was passed on.
    ds->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, ip);
    return true;
}

void TableView::userTapAccessory(IndexPath ip) {
    if (auto dl = delegate()) dl->accessoryButtonTapped(*this, ip);
}

void TableView::setEditing(bool editing, bool animated) {
    editing_ = editing;
    // Updates just the cells on screen; the others are given editing_ by layoutSubviews when they
    // come into view.
    for (auto& [ip, cell] : visible_) cell->setEditing(editing, animated);
}

} // namespace ui
