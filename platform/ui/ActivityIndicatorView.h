/*
 * Declares a view that holds the state of a progress wheel, where starting and stopping change a
 * flag and the visibility.
 */
#pragma once
// A spinning wheel; hidden while stopped unless told otherwise.
#include <optional>

#include "platform/ui/View.h"

namespace ui {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

class ActivityIndicatorView : public View {
public:
    explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
    std::string className() const override { return "ActivityIndicatorView"; }
    ActivityIndicatorStyle style() const { return style_; }
    void setStyle(ActivityIndicatorStyle s) { style_ = s; }
    std::optional<Color> color() const { return color_; }
    void setColor(std::optional<Color> c) { color_ = c; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool h);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

private:
    ActivityIndicatorStyle style_;
    // Empty until a colour is set; setColor can empty it again.
    std::optional<Color> color_;
    bool hidesWhenStopped_ = true;
    // Kept apart from the hidden state, since a stopped wheel may stay in view.
    bool animating_ = false;
};

} // namespace ui
