#pragma once
// A window: the root of a view tree, at a level, of a kind. The application's windows receive
// touches in window coordinates and deliver them to the hit view and the gesture recognisers
// on its way up.
#include <memory>
#include <vector>

#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace ui {

class GestureRecognizer;
class ViewController;

enum class WindowKind { Application, Keyboard, Alert };

class Window : public View {
public:
    static constexpr double kLevelNormal = 0;
    static constexpr double kLevelStatusBar = 1000;
    static constexpr double kLevelAlert = 2000;

    explicit Window(Rect frame = Screen::bounds(), WindowKind kind = WindowKind::Application);
    ~Window() override;
    // The keyboard's window carries the platform's own class name, which screens look for.
    std::string className() const override;

    WindowKind kind() const { return kind_; }
    double windowLevel() const { return level_; }
    void setWindowLevel(double l) { level_ = l; }

    std::shared_ptr<ViewController> rootViewController() const { return root_; }
    void setRootViewController(const std::shared_ptr<ViewController>& vc);

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    void setHidden(bool hidden) override;

    std::shared_ptr<Window> window() const override;

    // The controller on top: the root, then whatever it presents, and so on.
    std::shared_ptr<ViewController> topPresentedController() const;

    // Touch delivery (window coordinates). Returns false when nothing took the touch.
    bool sendTouch(TouchPhase phase, Point p, int tapCount = 1);
    bool tap(Point p, int tapCount = 1);
    // A finger moving from a to b in `steps` moves, a display frame apart (on a manual clock
    // the drag moves it on by that much per move).
    bool drag(Point a, Point b, int steps = 5);

private:
    struct Tracking {
        std::shared_ptr<View> view;
        std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
        bool viewCancelled = false;
        bool active = false;
        Touch touch;
    };
    void collectRecognizers(const std::shared_ptr<View>& hit, const Touch& t);
    void cancelViewTouches();
    void finishTracking();

    WindowKind kind_;
    double level_;
    std::shared_ptr<ViewController> root_;
    Tracking tracking_;
};

} // namespace ui
