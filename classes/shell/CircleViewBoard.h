#pragma once
// The floating quick-access board: one per process, a round centre button floating over every
// screen that opens a ring of phrases. Screens attach themselves to it each time they are about
// to appear; start-up adds its two containers to the application window. Main thread only.
#include <memory>

#include "classes/shell/CircleViewBoardDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

class MyNavigationViewController;

class CircleViewBoard {
public:
    static std::shared_ptr<CircleViewBoard> defaultButtonBoard();
    static void resetForTests();

    CircleViewBoard();

    std::shared_ptr<MyNavigationViewController> navController() const { return navController_; }
    void setNavController(std::shared_ptr<MyNavigationViewController> vc) { navController_ = std::move(vc); }
    std::shared_ptr<CircleViewBoardDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<CircleViewBoardDelegate>& d) { delegate_ = d; }

    // Shows the centre button; the ring and the dimming layer stay as they were.
    void presentBoard();
    // Hides the dimming layer, the ring and the centre button; whether the ring counts as open
    // is left as it was.
    void hidBoard();
    bool running() const { return running_; }
    void stopRunning();
    void addBgViewWithView(const std::shared_ptr<ui::Window>& window);

    std::shared_ptr<ui::View> boardWindow() const { return boardWindow_; }
    std::shared_ptr<ui::View> centerWindow() const { return centerWindow_; }
    std::shared_ptr<ui::View> centerView() const { return centerView_; }
    std::shared_ptr<ui::Button> bgButton() const { return bgButton_; }

    // A tap on the centre button: the delegate hears it, then the ring opens or closes.
    void centerTapped();

private:
    void openRing();

    std::shared_ptr<ui::View> boardWindow_;
    std::shared_ptr<ui::View> centerWindow_;
    std::shared_ptr<ui::View> centerView_;
    std::shared_ptr<ui::Button> bgButton_;
    bool running_ = true;
    std::shared_ptr<MyNavigationViewController> navController_;
    std::weak_ptr<CircleViewBoardDelegate> delegate_;
};
