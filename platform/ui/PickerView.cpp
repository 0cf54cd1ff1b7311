#include "platform/ui/PickerView.h"

namespace ui {

PickerView::PickerView(Rect frame) : View(frame) {}

void PickerView::load() {
    auto ds = dataSource();
    int n = ds ? std::max(0, ds->numberOfComponents(*this)) : 0;
    rows_.assign(static_cast<std::size_t>(n), 0);
    selected_.resize(static_cast<std::size_t>(n), 0);
    for (int c = 0; c < n; ++c) {
        rows_[static_cast<std::size_t>(c)] = std::max(0, ds->numberOfRows(*this, c));
        int& sel = selected_[static_cast<std::size_t>(c)];
        sel = std::clamp(sel, 0, std::max(0, rows_[static_cast<std::size_t>(c)] - 1));
    }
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

void PickerView::reloadComponent(int) { load(); }

void PickerView::selectRow(int row, int component, bool) {
    if (!loaded_) load();
    if (component < 0 || component >= static_cast<int>(rows_.size())) return;
    selected_[static_cast<std::size_t>(component)] = std::clamp(row, 0, std::max(0, rows_[static_cast<std::size_t>(component)] - 1));
    selectedTitles_[static_cast<std::size_t>(component)] = titleForRow(selected_[static_cast<std::size_t>(component)], component);
}

int PickerView::selectedRowInComponent(int component) {
    if (!loaded_) load();
    if (component < 0 || component >= static_cast<int>(selected_.size())) return -1;
    return rows_[static_cast<std::size_t>(component)] == 0 ? -1 : selected_[static_cast<std::size_t>(component)];
}

std::string PickerView::titleForRow(int row, int component) {
    auto d = delegate();
    return d ? d->titleForRow(*this, row, component) : std::string();
}

void PickerView::userSelectRow(int row, int component) {
    selectRow(row, component, true);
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

} // namespace ui
