#pragma once
// The bar at the top of a navigation stack: the top screen's title (or title view), its left
// and right items, and a back button titled after the screen below when the top screen has no
// left item and does not hide it.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace ui {

class NavigationItem;

enum class BarStyle { Default, Black, BlackTranslucent };

class NavigationBar : public View {
public:
    explicit NavigationBar(Rect frame = {});
    std::string className() const override { return "NavigationBar"; }

    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle s) { barStyle_ = s; }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool t);
    std::optional<Color> tintColor() const { return tint_; }
    void setTintColor(std::optional<Color> c) { tint_ = c; }
    std::optional<Color> barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<Color> c) { barTint_ = c; }
    const std::optional<Image>& backgroundImage() const { return background_; }
    void setBackgroundImage(std::optional<Image> i) { background_ = std::move(i); }
    std::optional<Color> titleColor() const { return titleColor_; }
    std::optional<Font> titleFont() const { return titleFont_; }
    void setTitleTextAttributes(std::optional<Font> font, std::optional<Color> color);

    // The stack's items, bottom to top; the bar shows the top one.
    void setItems(std::vector<std::shared_ptr<NavigationItem>> items, std::vector<std::string> titles);
    std::shared_ptr<NavigationItem> topItem() const { return items_.empty() ? nullptr : items_.back(); }
    std::shared_ptr<Button> backButton() const { return backButton_; }
    // The label showing the title (nullptr while a title view stands in for it).
    std::shared_ptr<Label> titleLabel() const { return titleLabel_; }
    std::string titleText() const;
    void setOnBack(std::function<void()> fn) { onBack_ = std::move(fn); }
    void setOnTranslucencyChange(std::function<void()> fn) { onTranslucency_ = std::move(fn); }
    // Runs the top item's left item (custom view's touch-up-inside actions) or the back button.
    bool tapBack();

    void layoutSubviews() override;

private:
    void rebuild();
    std::shared_ptr<View> viewForItem(const std::shared_ptr<BarButtonItem>& item);

    BarStyle barStyle_ = BarStyle::Default;
    bool translucent_ = true;
    std::optional<Color> tint_, barTint_, titleColor_;
    std::optional<Font> titleFont_;
    std::optional<Image> background_;
    std::vector<std::shared_ptr<NavigationItem>> items_;
    std::vector<std::string> titles_; // the screens' titles, for the back button
    std::shared_ptr<Button> backButton_;
    std::shared_ptr<Label> titleLabel_;
    std::vector<std::shared_ptr<View>> itemViews_, leftViews_, rightViews_;
    std::function<void()> onBack_;
    std::function<void()> onTranslucency_;
};

} // namespace ui
