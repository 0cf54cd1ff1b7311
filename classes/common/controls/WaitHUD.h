#pragma once
// The one busy display of the client: a dark rounded box with a spinner and a caption over the
// application window, behind which a transparent backing view swallows touches. The instance
// is never in a view tree; its alpha is the visibility flag (0 hidden, 1 shown). Main thread
// only: ProgressIndicator is the way in from other threads.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

class WaitHUD : public ui::View {
public:
    static constexpr double kAnimationDuration = 0.15;

    static std::shared_ptr<WaitHUD> shared();

    static void show(const std::optional<std::string>& text);
    static void showDialWithWindow(const std::optional<std::string>& text);
    static void dismiss();

    WaitHUD();
    ~WaitHUD() override;
    std::string className() const override { return "WaitHUD"; }

    // First layout: below the 64-point bars; second layout: the whole screen.
    void hudMake(const std::optional<std::string>& caption, const std::optional<ui::Image>& image, bool spin,
                 bool hide);
    void hudMake2(const std::optional<std::string>& caption, const std::optional<ui::Image>& image, bool spin,
                  bool hide);
    void hudHide();

    // The window the indicator is placed on; View::window() stays the platform's, since the
    // instance itself is in no window.
    std::shared_ptr<ui::Window> hudWindow() const { return window_; }
    std::shared_ptr<ui::View> backgroudView() const { return backgroudView_; }
    std::shared_ptr<ui::View> hud() const { return hud_; }
    std::shared_ptr<ui::ActivityIndicatorView> spinner() const { return spinner_; }
    std::shared_ptr<ui::ImageView> image() const { return image_; }
    std::shared_ptr<ui::Label> label() const { return label_; }

private:
    enum class Layout { BelowBars, FullScreen };
    void make(Layout layout, const std::optional<std::string>& caption, const std::optional<ui::Image>& image,
              bool spin, bool hide);
    void hudCreate(Layout layout);
    void hudOrient();
    void rotate();
    void hudSize(Layout layout);
    void hudShow();
    void hudDestroy();
    void timedHide();

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::View> backgroudView_;
    std::shared_ptr<ui::View> hud_;
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
    std::shared_ptr<ui::ImageView> image_;
    std::shared_ptr<ui::Label> label_;
};
