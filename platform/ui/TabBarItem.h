/*
 * Keeps what a tab shows as plain values. Setters only store and notify nobody, so a bar shows a
 * change once it reads the item again.
 */
#pragma once
// What a screen shows in a tab bar: title, images, badge.
#include <optional>
#include <string>

#include "platform/ui/ImageView.h"

namespace ui {

class TabBarItem {
public:
    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    // Empty when there is no image; TabBar then sets none on the button.
    const std::optional<Image>& image() const { return image_; }
    void setImage(std::optional<Image> i) { image_ = std::move(i); }
    // Optional too: without it, TabBar gives the button no separate image for the selected state.
    const std::optional<Image>& selectedImage() const { return selectedImage_; }
    void setSelectedImage(std::optional<Image> i) { selectedImage_ = std::move(i); }
    // An empty string until one is set.
    const std::string& badgeValue() const { return badge_; }
    void setBadgeValue(std::string b) { badge_ = std::move(b); }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

private:
    std::string title_;
    std::optional<Image> image_, selectedImage_;
    std::string badge_;
    int tag_ = 0;
};

} // namespace ui
