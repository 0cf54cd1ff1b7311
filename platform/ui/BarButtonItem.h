#pragma once
// An item of a navigation bar or toolbar: a title or image with an action, or a custom view.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ImageView.h"

namespace ui {

class View;

enum class BarButtonItemStyle { Plain, Bordered, Done };

class BarButtonItem {
public:
    BarButtonItem(std::string title, BarButtonItemStyle style, std::function<void()> action);
    explicit BarButtonItem(std::shared_ptr<View> customView);

    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    const std::optional<Image>& image() const { return image_; }
    void setImage(std::optional<Image> i) { image_ = std::move(i); }
    BarButtonItemStyle style() const { return style_; }
    std::shared_ptr<View> customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> v) { customView_ = std::move(v); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    void setAction(std::function<void()> a) { action_ = std::move(a); }
    // Runs the action (a tap on the item).
    void trigger() const {
        if (enabled_ && action_) action_();
    }

private:
    std::string title_;
    std::optional<Image> image_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    std::shared_ptr<View> customView_;
    bool enabled_ = true;
    int tag_ = 0;
    std::function<void()> action_;
};

} // namespace ui
