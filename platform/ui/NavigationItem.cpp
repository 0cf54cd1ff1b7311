/*
 * Stores edits to the bar's contents and reports them at once. The setters write the new value
 * first and call changed() last, so a listener that reads back through the getters sees the new
 * state. Setting an equal value reports too.
 */
#include "platform/ui/NavigationItem.h"

namespace ui {

void NavigationItem::setTitle(std::string t) {
    title_ = std::move(t);
    changed();
}
void NavigationItem::setTitleView(std::shared_ptr<View> v) {
    titleView_ = std::move(v);
    changed();
}
void NavigationItem::setPrompt(std::string p) {
    prompt_ = std::move(p);
    changed();
}
void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool) {
    left_.clear();
    // A null item leaves the side empty instead of adding a null entry.
    if (item) left_.push_back(std::move(item));
    changed();
}
void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
    left_ = std::move(items);
    changed();
}
void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool) {
    right_.clear();
    if (item) right_.push_back(std::move(item));
    changed();
}
void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
    right_ = std::move(items);
    changed();
}
void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    back_ = std::move(item);
    changed();
}
void NavigationItem::setHidesBackButton(bool h, bool) {
    hidesBack_ = h;
    changed();
}

} // namespace ui
