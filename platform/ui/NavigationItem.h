#pragma once
// What a screen shows in the navigation bar while it is on top: title or title view, left and
// right items, the back item it gives the screen above it, and whether the back button hides.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.h"

namespace ui {

class View;

class NavigationItem {
public:
    const std::string& title() const { return title_; }
    void setTitle(std::string t);
    std::shared_ptr<View> titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> v);
    const std::string& prompt() const { return prompt_; }
    void setPrompt(std::string p);

    std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return right_.empty() ? nullptr : right_.front(); }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
    std::shared_ptr<BarButtonItem> backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);
    bool hidesBackButton() const { return hidesBack_; }
    void setHidesBackButton(bool h, bool animated = false);

    // The navigation bar showing this item listens for changes.
    void setOnChange(std::function<void()> fn) { onChange_ = std::move(fn); }

private:
    void changed() {
        if (onChange_) onChange_();
    }
    std::string title_;
    std::shared_ptr<View> titleView_;
    std::string prompt_;
    std::vector<std::shared_ptr<BarButtonItem>> left_, right_;
    std::shared_ptr<BarButtonItem> back_;
    bool hidesBack_ = false;
    std::function<void()> onChange_;
};

} // namespace ui
