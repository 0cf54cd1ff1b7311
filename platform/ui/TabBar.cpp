/*
 * Builds one button of equal width for each item and marks the selected one. A touch does not move
 * the selection here: it is reported through onSelect_, and the mark moves when setSelectedIndex
 * is called.
 */
#include "platform/ui/TabBar.h"

namespace ui {

TabBar::TabBar(Rect frame) : View(frame) {}

void TabBar::setItems(const std::vector<TabBarItem*>& items) {
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    // Four items in a bar 320 wide get 80 each; the test for an empty list avoids dividing by
    // zero.
    double w = items.empty() ? 0 : bounds().width() / double(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto b = std::make_shared<Button>(Rect(w * double(i), 0, w, bounds().height()));
        // The item is read at this moment, so later changes to it show after the next setItems.
        b->setTitle(items[i]->title());
        if (items[i]->image()) b->setImage(items[i]->image());
        if (items[i]->selectedImage()) b->setImage(items[i]->selectedImage(), StateSelected);
        b->setTag(items[i]->tag());
        int index = static_cast<int>(i);
        // The bar owns the button and the button owns this action, so a strong reference would
        // keep the bar alive for good.
        std::weak_ptr<View> weak = selfAs<View>();
        b->addAction(TouchUpInside, [weak, index] {
            auto v = weak.lock();
            if (!v) return;
            auto bar = std::static_pointer_cast<TabBar>(v);
            if (bar->onSelect_) bar->onSelect_(index);
        });
        buttons_.push_back(b);
        addSubview(b);
    }
    // The new buttons start unmarked, so the remembered index is applied to them again.
    setSelectedIndex(selected_);
}

void TabBar::setSelectedIndex(int i) {
    // Stored even when no button has this index; then every button is unmarked, as with -1.
    selected_ = i;
    for (std::size_t k = 0; k < buttons_.size(); ++k) buttons_[k]->setSelected(static_cast<int>(k) == i);
}

} // namespace ui
