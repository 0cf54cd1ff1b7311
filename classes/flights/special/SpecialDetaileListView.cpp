/*
 * Shows a drop-down list that opens and closes by animating its height. initShowDropDown() creates
 * it inside a host view, and the view serves as data source and delegate of its own table. A tap
 * starts the closing animation, moves the tick and then tells the delegate, first with the chosen
 * row and then through myDelegate().
 */
#include "classes/flights/special/SpecialDetaileListView.h"

#include "classes/flights/special/SpecialCells.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<SpecialDetaileListView> SpecialDetaileListView::initShowDropDown(const std::shared_ptr<ui::View>& in,
                                                                                 double height,
                                                                                 std::vector<std::string> titles,
                                                                                 std::vector<std::string> dates,
                                                                                 int selected) {
    auto list = std::make_shared<SpecialDetaileListView>(ui::Rect(0, 0, kWidth, 0));
    list->list_ = std::move(titles);
    list->dateList_ = std::move(dates);
    list->selectImageIndex_ = selected;
    // The view starts with height 0, so clipping is what hides the rows until the animation
    // uncovers them.
    list->setClipsToBounds(true);
    list->table_ = std::make_shared<ui::TableView>(ui::Rect(0, 0, kWidth, 0));
    list->table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // As the table cannot scroll, the height passed in has to be enough for all rows.
    list->table_->setScrollEnabled(false);
    list->table_->setDataSource(list);
    list->table_->setDelegate(list);
    list->addSubview(list->table_);
    in->addSubview(list);
    // The animation holds the list weakly, so it does not keep a discarded list alive.
    std::weak_ptr<SpecialDetaileListView> weak = list;
    ui::Animation::animate(kDuration, [weak, height] {
        if (auto l = weak.lock()) {
            l->setFrame({0, 0, kWidth, height});
            l->table_->setFrame({0, 0, kWidth, height});
        }
    });
    return list;
}

// The view leaves its parent only in the completion step; removing it earlier would cut the
// shrinking short.
void SpecialDetaileListView::hideDropDown() {
    std::weak_ptr<SpecialDetaileListView> weak = selfAs<SpecialDetaileListView>();
    ui::Animation::animate(
        kDuration,
        [weak] {
            if (auto l = weak.lock()) {
                l->setFrame({0, 0, kWidth, 0});
                l->table_->setFrame({0, 0, kWidth, 0});
            }
        },
        [weak](bool) {
            if (auto l = weak.lock()) l->removeFromSuperview();
        });
}

void SpecialDetaileListView::myDelegate() {
    if (auto d = delegate_.lock()) d->niDropDownDelegateMethod(*this);
}

int SpecialDetaileListView::numberOfRows(ui::TableView&, int) { return static_cast<int>(list_.size()); }

// Text, tick and line are all set on every pass, because a reused cell still carries those of its
// former row.
std::shared_ptr<ui::TableViewCell> SpecialDetaileListView::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    auto cell = std::dynamic_pointer_cast<SpecialDetaileListCell>(t.dequeueReusableCell("SpecialDetaileListCell"));
    if (!cell) cell = SpecialDetaileListCell::create();
    const auto i = static_cast<std::size_t>(ip.row);
    cell->titelNameLabel->setText(list_[i]);
    // Fewer dates than titles are allowed: with 3 dates, row 3 gets an empty date.
    cell->dateLabel->setText(i < dateList_.size() ? dateList_[i] : "");
    cell->selectedImage->setHidden(ip.row != selectImageIndex_);
    cell->setClosesList(ip.row == 4);
    return cell;
}

void SpecialDetaileListView::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    hideDropDown();
    // The index changes before the reload so that the tick is already on the new row while the
    // list closes.
    selectImageIndex_ = ip.row;
    table_->reloadData();
    // The delegate lets go of the list while it hears this; the list lives until it returns.
    auto keep = selfAs<SpecialDetaileListView>();
    if (auto d = delegate_.lock()) d->selectFromIndex(ip.row, *this, list_[static_cast<std::size_t>(ip.row)]);
    myDelegate();
}
