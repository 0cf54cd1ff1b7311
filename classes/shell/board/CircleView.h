#pragma once
// A square view that lays its buttons out evenly on a circle, lets a finger turn the whole ring
// and, when the finger lifts, lets the buttons glide along the circle to the nearest whole-slot
// position. After any snap every button rests exactly on a home slot; which button sits where
// is recorded in `step` and in the buttons' current angles. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "classes/shell/board/DragButton.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/View.h"

namespace ui {
class PanGestureRecognizer;
}

class CircleView : public ui::View, public ui::AnimationDelegate, public ui::GestureRecognizerDelegate {
public:
    explicit CircleView(ui::Rect frame);
    std::string className() const override { return "CircleView"; }

    void setArrImages(std::vector<std::shared_ptr<DragButton>> buttons) { arrImages_ = std::move(buttons); }
    const std::vector<std::shared_ptr<DragButton>>& arrImages() const { return arrImages_; }
    void addBackgroundImage(const std::string& imageName);
    // With at least one button: the pan recogniser and the layout; otherwise nothing.
    void loadView();
    void addGesture();
    void showImage();

    // Angles.
    static double getRadinaByRadian(double radian);
    static ui::Point getPointByRadian(double radian, ui::Point centreOfCircle, double radiusOfCircle);
    static double getAnimationRadianByRadian(double radian);
    static double schAtan2f(double a, double b);

    void handleSinglePan(ui::PanGestureRecognizer& pan);
    void dragPoint(ui::Point from, ui::Point to, ui::Point centre);
    void reviseCirclePoint();
    void animateWithDuration(double duration, double delay, std::size_t changeIndex, std::size_t toIndex,
                             const std::vector<std::shared_ptr<DragButton>>& circleArray, bool clockwise);
    static void buttonRotation(double radian, DragButton& button);
    void animationDidStart(ui::LayerAnimation& anim) override;
    void animationDidStop(ui::LayerAnimation& anim, bool finished) override;

    ui::Point circleCenter() const { return center_; }
    double radius() const { return radius_; }
    double average_radina() const { return averageRadina_; }
    int step() const { return step_; }

private:
    std::vector<std::shared_ptr<DragButton>> arrImages_;
    ui::Point center_;
    double radius_ = 0;
    double averageRadina_ = 0;
    ui::Point pointDrag_;
    int step_ = 0;
    bool clockwise_ = true;
    bool settling_ = false;
};
