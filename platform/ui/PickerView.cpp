/*
 * Keeps the row count, selected row and selected title of a set of wheels, and turns a drag into a
 * new selection. The data is read from the data source by load(), which the query methods run on
 * first use and the reload methods run again. A touch goes to touch_ with the wheels' rectangles,
 * and on lifting the turn it reports ends in userSelectRow(), which selects and then tells the
 * delegate.
 */
#include "platform/ui/PickerView.h"

#include <algorithm>

namespace ui {

PickerView::PickerView(Rect frame) : View(frame) {}

void PickerView::load() {
    auto ds = dataSource();
    int n = ds ? std::max(0, ds->numberOfComponents(*this)) : 0;
    rows_.assign(static_cast<std::size_t>(n), 0);
    // Resizing keeps the selection of wheels that remain and starts new ones at row 0; the loop
    // then clamps it, so row 8 becomes 4 when a reload leaves 5 rows.
    selected_.resize(static_cast<std::size_t>(n), 0);
    for (int c = 0; c < n; ++c) {
        rows_[static_cast<std::size_t>(c)] = std::max(0, ds->numberOfRows(*this, c));
        int& sel = selected_[static_cast<std::size_t>(c)];
        sel = std::clamp(sel, 0, std::max(0, rows_[static_cast<std::size_t>(c)] - 1));
    }
    // Set before the titles are asked for, so a delegate that queries the picker from
    // titleForRow() does not start load() again.
    loaded_ = true;
    selectedTitles_.clear();
    for (int c = 0; c < n; ++c) selectedTitles_.push_back(titleForRow(selected_[static_cast<std::size_t>(c)], c));
}

int PickerView::numberOfComponents() {
    if (!loaded_) load();
    return static_cast<int>(rows_.size());
}

int PickerView::numberOfRowsInComponent(int component) {
    if (!loaded_) load();
    return component >= 0 && component < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(component)] : 0;
}

void PickerView::reloadAllComponents() { load(); }

// The component is ignored: the whole picker is read again, with selections kept where they still
// fit.
void PickerView::reloadComponent(int) { load(); }

void PickerView::selectRow(int row, int component, bool) {
    if (!loaded_) load();
    if (component < 0 || component >= static_cast<int>(rows_.size())) return;
    selected_[static_cast<std::size_t>(component)] = std::clamp(row, 0, std::max(0, rows_[static_cast<std::size_t>(component)] - 1));
    // The title is stored because visibleText() is const and cannot ask through titleForRow().
    selectedTitles_[static_cast<std::size_t>(component)] = titleForRow(selected_[static_cast<std::size_t>(component)], component);
}

int PickerView::selectedRowInComponent(int component) {
    if (!loaded_) load();
    if (component < 0 || component >= static_cast<int>(selected_.size())) return -1;
    // A wheel without rows holds 0 in selected_, which is reported as -1 because no such row
    // exists.
    return rows_[static_cast<std::size_t>(component)] == 0 ? -1 : selected_[static_cast<std::size_t>(component)];
}

std::string PickerView::titleForRow(int row, int component) {
    auto d = delegate();
    return d ? d->titleForRow(*this, row, component) : std::string();
}

std::shared_ptr<View> PickerView::rowView(int row, int component) {
    auto d = delegate();
    return d ? d->viewForRow(*this, row, component, nullptr) : nullptr;
}

void PickerView::userSelectRow(int row, int component) {
    selectRow(row, component, true);
    // The delegate gets the row read back after clamping: choosing 12 in a wheel of 10 rows
    // reports 9.
    if (auto d = delegate()) d->didSelectRow(*this, selectedRowInComponent(component), component);
}

std::string PickerView::visibleText() const {
    std::string out;
    for (std::size_t i = 0; i < selectedTitles_.size(); ++i) {
        if (i) out += " | ";
        out += selectedTitles_[i];
    }
    return out;
}


// Wheels with a positive width from the delegate keep it, and the rest share what is left. With
// 320 points and widths 100, -1 and -1, the share is 110, so component 2 starts at 210.
Rect PickerView::rectForComponent(int component) {
    int n = numberOfComponents();
    if (component < 0 || component >= n) return {};
    auto d = delegate();
    std::vector<double> widths(static_cast<std::size_t>(n), -1);
    double fixed = 0;
    int flexible = 0;
    for (int c = 0; c < n; ++c) {
        double w = d ? d->widthForComponent(*this, c) : -1;
        widths[static_cast<std::size_t>(c)] = w;
        if (w > 0) fixed += w;
        else ++flexible;
    }
    // Fixed widths beyond the bounds leave a share of 0, not a negative one.
    double share = flexible ? std::max(0.0, bounds().width() - fixed) / flexible : 0;
    double x = 0;
    for (int c = 0; c < component; ++c) x += widths[static_cast<std::size_t>(c)] > 0 ? widths[static_cast<std::size_t>(c)] : share;
    double w = widths[static_cast<std::size_t>(component)] > 0 ? widths[static_cast<std::size_t>(component)] : share;
    return {x, 0, w, bounds().height()};
}

double PickerView::rowHeightForComponent(int component) {
    auto d = delegate();
    double h = d ? d->rowHeightForComponent(*this, component) : -1;
    return h > 0 ? h : kDefaultRowHeight;
}

void PickerView::touchesBegan(const Touches& t) {
    if (t.empty()) return;
    std::vector<Rect> columns;
    for (int c = 0; c < numberOfComponents(); ++c) columns.push_back(rectForComponent(c));
    // The rectangles are captured as the touch starts, in component order, so a column's position
    // in the list is its component.
    touch_.began(t.front().locationInView(this), columns);
}

void PickerView::touchesMoved(const Touches& t) {
    if (!t.empty()) touch_.moved(t.front().locationInView(this));
}

void PickerView::touchesEnded(const Touches& t) {
    if (t.empty()) return;
    Point p = t.front().locationInView(this);
    auto wheel = touch_.wheel();
    if (!wheel) return;
    // The wheel the finger landed on turns, whatever column it lifts over.
    auto turn = touch_.ended(p, bounds().midY(), rowHeightForComponent(*wheel));
    if (!turn || turn->second == 0) return;
    int c = turn->first;
    int rows = numberOfRowsInComponent(c);
    if (rows == 0) return;
    int from = selectedRowInComponent(c);
    // A turn past the end stops at the last row there is: from row 2, a turn of -5 gives 0.
    int to = std::clamp(from + turn->second, 0, rows - 1);
    // A drag that ends on the same row does not reach the delegate.
    if (to != from) userSelectRow(to, c);
}

void PickerView::touchesCancelled(const Touches&) { touch_.cancel(); }

} // namespace ui
