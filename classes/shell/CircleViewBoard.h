#pragma once
// The floating quick-access board: one per process, a round centre button floating over every
// screen that opens a ring of eight phrases around itself over a dimmed application; a phrase
// goes to the voice assistant. Closed, the centre button can be dragged and snaps to the nearer
// side edge. Screens attach themselves to it each time they are about to appear; start-up adds
// its two containers to the application window. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "classes/screens/CircleViewBoardDelegate.h"
#include "classes/screens/FloatingBoard.h"
#include "classes/shell/board/BoardView.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

class CircleView;
class DragButton;
class MyNavigationViewController;
namespace ui {
class ViewController;
}

class CircleViewBoard : public FloatingBoard, public std::enable_shared_from_this<CircleViewBoard> {
public:
    static std::shared_ptr<CircleViewBoard> defaultButtonBoard();

    CircleViewBoard();

    std::shared_ptr<MyNavigationViewController> navController() const override { return navController_.lock(); }
    void setNavController(std::shared_ptr<MyNavigationViewController> vc) override { navController_ = std::move(vc); }
    std::shared_ptr<CircleViewBoardDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<CircleViewBoardDelegate>& d) override { delegate_ = d; }

    // Shows the centre button; the ring and the dimming layer stay as they were.
    void presentBoard() override;
    // Hides the dimming layer, the ring and the centre button; whether the ring counts as open
    // is left as it was.
    void hidBoard() override;
    bool running() const { return running_; }
    void startRunning();
    void stopRunning();
    // The dimming layer inside the view of the window's root screen, hidden; called again after
    // the root screen was replaced, it moves the layer under the new one.
    void addBgViewWithView(const std::shared_ptr<ui::Window>& window);

    // The centre button's tap, a phrase button's tap and the dimming layer's tap.
    void tapGesHundel();
    void dragButtonClicked(const DragButton& button);
    void toHidView();
    // The centre button stands in the right half of the screen.
    bool judgeCenterButtonDirection() const;
    // The root screen of the application delegate's window.
    static std::shared_ptr<ui::ViewController> rootViewController();

    std::shared_ptr<ui::View> boardWindow() const { return boardWindow_; }
    std::shared_ptr<ui::View> centerWindow() const { return centerWindow_; }
    std::shared_ptr<BoardView> centerView() const { return centerView_; }
    std::shared_ptr<CircleView> circleView() const { return circleView_; }
    std::shared_ptr<ui::Button> bgButton() const { return bgButton_; }
    const std::vector<std::shared_ptr<DragButton>>& buttonImageArray() const { return buttonImageArray_; }
    const std::vector<std::string>& infoArray() const { return infoArray_; }

private:
    void setCenterImage(const std::string& name);
    void buildRing();

    std::shared_ptr<ui::View> boardWindow_;
    std::shared_ptr<CircleView> circleView_;
    std::shared_ptr<ui::View> centerWindow_;
    std::shared_ptr<BoardView> centerView_;
    std::shared_ptr<ui::Button> bgButton_;
    std::vector<std::shared_ptr<DragButton>> buttonImageArray_;
    std::vector<std::string> infoArray_;
    bool running_ = true;
    // The screen last shown; weak, so that a closed screen is not kept alive by the board.
    std::weak_ptr<MyNavigationViewController> navController_;
    std::weak_ptr<CircleViewBoardDelegate> delegate_;
};
