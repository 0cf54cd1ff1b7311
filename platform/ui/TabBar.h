/*
 * Declares a view that owns a row of buttons, remembers which index is selected and passes taps to
 * a single listener. setItems replaces the buttons, setSelectedIndex marks one of them, and
 * setOnSelect names the listener. The order of these calls is free, because the index and the
 * listener are kept apart from the buttons.
 */
#pragma once
// The bar of tabs at the bottom of a tab bar controller: one button per screen.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"

namespace ui {

class TabBar : public View {
public:
    explicit TabBar(Rect frame = {});
    std::string className() const override { return "TabBar"; }

    // The pointers must not be null and are used only during the call; the bar does not keep them.
    void setItems(const std::vector<TabBarItem*>& items);
    void setSelectedIndex(int i);
    int selectedIndex() const { return selected_; }
    // Refers to the bar's own list, whose contents change with the next setItems.
    const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }
    // Replaces the earlier listener. Buttons look it up when touched, so existing ones use the new
    // one at once.
    void setOnSelect(std::function<void(int)> fn) { onSelect_ = std::move(fn); }
    std::optional<Color> tintColor() const { return tint_; }
    void setTintColor(std::optional<Color> c) { tint_ = c; }
    const std::optional<Image>& backgroundImage() const { return background_; }
    void setBackgroundImage(std::optional<Image> i) { background_ = std::move(i); }

private:
    std::vector<std::shared_ptr<Button>> buttons_;
    int selected_ = -1;
    std::function<void(int)> onSelect_;
    std::optional<Color> tint_;
    std::optional<Image> background_;
};

} // namespace ui
