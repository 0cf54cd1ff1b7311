/*
 * Turns a ring of buttons using home angles and points, fixed by showImage, and current angles,
 * which drags and snaps change. showImage has to run first, since it sets the radius and the slot
 * width. Pan events pass through handleSinglePan to dragPoint; lifting the finger goes on to
 * reviseCirclePoint, which picks a whole-slot step and starts one glide per button. The first
 * glide to stop makes animationDidStop place the buttons for good. Ring angles start straight
 * below the centre and grow counter-clockwise on screen; path angles start at the right and grow
 * clockwise.
 */
#include "classes/shell/board/CircleView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Animation.h"
#include "platform/ui/AnimationGroup.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyframeAnimation.h"
#include "platform/ui/PanGestureRecognizer.h"

namespace {
constexpr double kCircleViewPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kCircleViewPi;

// Wraps negative values too, where % alone would stay negative: with n = 8, -1 gives 7 and 9 gives
// 1. n must not be zero.
std::size_t slotOf(long long value, std::size_t n) {
    const long long m = static_cast<long long>(n);
    return static_cast<std::size_t>(((value % m) + m) % m);
}
} // namespace

// The centre is in the view's own coordinates and is taken once; a later frame change does not
// move it.
CircleView::CircleView(ui::Rect frame) : ui::View(frame), center_{frame.width() / 2, frame.height() / 2} {}

void CircleView::addBackgroundImage(const std::string& imageName) {
    auto image = std::make_shared<ui::ImageView>(ui::Rect(0, 0, frame().width(), frame().height()));
    image->setImage(ui::Image::named(imageName));
    addSubview(image);
}

void CircleView::loadView() {
    // Also protects showImage, which divides by the number of buttons and reads the first one.
    if (arrImages_.empty()) return;
    addGesture();
    showImage();
}

void CircleView::addGesture() {
    // Weak, because the view holds the recogniser and a strong capture would keep the view alive
    // through its own closure.
    std::weak_ptr<CircleView> weak = selfAs<CircleView>();
    auto pan = std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto self = weak.lock()) self->handleSinglePan(static_cast<ui::PanGestureRecognizer&>(g));
    });
    pan->setDelegate(selfAs<CircleView>());
    addGestureRecognizer(pan);
}

void CircleView::showImage() {
    setBackgroundColor(ui::Color::clear());
    const std::size_t n = arrImages_.size();
    averageRadina_ = kTwoPi / static_cast<double>(n);
    const ui::Size button = arrImages_.front()->frame().size;
    // A 300 by 300 view with 60 by 60 buttons gives min(215, 240) / 2 = 107.5.
    radius_ = std::min(frame().width() - button.width - 25, frame().height() - button.height) / 2;
    for (std::size_t i = 0; i < n; ++i) {
        auto& b = *arrImages_[i];
        // The half-slot offset keeps slots off the zero angle: eight buttons stand at 22.5, 67.5
        // and so on up to 337.5 degrees.
        const double theta = getRadinaByRadian(static_cast<double>(i) * averageRadina_) + kCircleViewPi / static_cast<double>(n);
        b.setCenter(getPointByRadian(theta, center_, radius_));
        b.current_radian = b.radian = theta;
        b.view_point = b.center();
        b.current_animation_radian = b.animation_radian = getAnimationRadianByRadian(theta);
        addSubview(arrImages_[i]);
    }
}

// Brings an angle into one turn, both ends included: 2π stays 2π, -π/2 becomes 3π/2.
double CircleView::getRadinaByRadian(double radian) {
    // The quotient in single precision, as the ring has always computed it.
    const float quotient = static_cast<float>(radian / kTwoPi);
    if (radian > kTwoPi) return radian - std::floor(quotient) * kTwoPi;
    if (radian < 0) return radian + kTwoPi - std::ceil(quotient) * kTwoPi;
    return radian;
}

ui::Point CircleView::getPointByRadian(double radian, ui::Point centre, double radius) {
    return {centre.x + radius * std::sin(radian), centre.y + radius * std::cos(radian)};
}

// Converts a ring angle to a path angle: 0 (below) becomes 5π/2, the same direction as π/2, and
// π/2 (right) becomes 2π.
double CircleView::getAnimationRadianByRadian(double radian) { return std::fabs(5 * kCircleViewPi / 2 - radian); }

// Callers pass the x distance first, which makes the result a ring angle like those of
// getPointByRadian.
double CircleView::schAtan2f(double a, double b) {
    double angle = std::atan2(a, b);
    return angle < 0 ? angle + kTwoPi : angle;
}

void CircleView::handleSinglePan(ui::PanGestureRecognizer& pan) {
    const ui::Point finger = pan.locationInView(this);
    switch (pan.state()) {
    case ui::GestureState::Began: pointDrag_ = finger; break;
    case ui::GestureState::Changed:
        dragPoint(pointDrag_, finger, center_);
        // Moved along with each event, so that the next call turns the ring by the new distance
        // alone.
        pointDrag_ = finger;
        break;
    case ui::GestureState::Ended:
    case ui::GestureState::Failed:
        dragPoint(pointDrag_, finger, center_);
        reviseCirclePoint();
        break;
    default: break;
    }
}

void CircleView::dragPoint(ui::Point from, ui::Point to, ui::Point centre) {
    if (arrImages_.empty()) return;
    // Crossing the zero angle needs no special case: from 350 to 10 degrees gives -340, which ends
    // at the same place as +20.
    const double delta = schAtan2f(to.x - centre.x, to.y - centre.y) - schAtan2f(from.x - centre.x, from.y - centre.y);
    for (auto& b : arrImages_) {
        // Has to come before current_radian is updated, or the turn would be applied twice.
        b->setCenter(getPointByRadian(b->current_radian + delta, center_, radius_));
        b->current_radian = getRadinaByRadian(b->current_radian + delta);
        b->current_animation_radian = getAnimationRadianByRadian(b->current_radian);
        buttonRotation(-delta, *b);
    }
}

void CircleView::buttonRotation(double radian, DragButton& button) {
    ui::AnimationOptions options;
    options.curve = ui::AnimationCurve::Linear;
    ui::Animation::animate(1.0, 0, options, [&] { button.setTransform(ui::AffineTransform::rotation(radian)); });
}

void CircleView::reviseCirclePoint() {
    if (arrImages_.empty()) return;
    const std::size_t n = arrImages_.size();
    // The distance of button 0 from its home, in slots; the others share it because the ring turns
    // as one.
    const double a = (getRadinaByRadian(arrImages_[0]->current_radian) - kCircleViewPi / static_cast<double>(n)) / averageRadina_;
    step_ = static_cast<int>(std::floor(a));
    const double f = a - step_;
    clockwise_ = true;
    // With a = 0.7 the step becomes 1 and the ring glides on counter-clockwise; with a = 0.3 it
    // stays 0 and glides back clockwise. Just short of home, a = -0.2 floors to -1 with f = 0.8
    // and ends at 0.
    if (f > 0.5) {
        ++step_;
        clockwise_ = false;
    }
    const double duration = f / averageRadina_ * 0.25;
    const auto buttons = arrImages_;
    // Targets are read by their home angles, which the loop leaves alone, so the order of the
    // buttons does not matter.
    for (std::size_t i = 0; i < n; ++i)
        animateWithDuration(duration, 0, i, slotOf(static_cast<long long>(i) + step_, n), buttons, clockwise_);
}

void CircleView::animateWithDuration(double duration, double delay, std::size_t changeIndex, std::size_t toIndex,
                                     const std::vector<std::shared_ptr<DragButton>>& circleArray, bool clockwise) {
    auto& button = *circleArray[changeIndex];
    const auto& target = *circleArray[toIndex];
    ui::BezierPath path;
    path.moveTo(button.layer().position());
    path.addArc(center_, radius_, button.current_animation_radian, target.animation_radian, clockwise);

    auto move = std::make_shared<ui::KeyframeAnimation>("position");
    move->setPath(path);
    move->setCalculationMode("paced");
    move->setRepeatCount(1);
    move->setFillMode(ui::FillMode::Forwards);
    // Together with the forwards fill this holds the button at the end of the arc; otherwise it
    // would jump back to where the drag left it until animationDidStop sets its centre.
    move->setRemovedOnCompletion(false);
    move->setDuration(duration);

    auto group = std::make_shared<ui::AnimationGroup>();
    group->setAnimations({move});
    group->setDuration(duration + delay);
    group->setFillMode(ui::FillMode::Forwards);
    group->setRemovedOnCompletion(false);
    group->setDelegate(selfAs<CircleView>());
    button.layer().addAnimation(group, "anim_group_" + std::to_string(changeIndex));

    // Recorded as the glide starts, not when it ends, so a drag begun meanwhile counts from the
    // target slot.
    button.current_animation_radian = target.animation_radian;
    button.current_radian = target.radian;
}

void CircleView::animationDidStart(ui::LayerAnimation&) {}

void CircleView::animationDidStop(ui::LayerAnimation&, bool) {
    // Removing the other buttons' groups reports their stop here again; one settling is enough.
    if (settling_) return;
    settling_ = true;
    const std::size_t n = arrImages_.size();
    for (std::size_t i = 0; i < n; ++i) {
        arrImages_[i]->layer().removeAllAnimations();
        // Reads the fixed home points rather than the other buttons' centres, which this loop is
        // overwriting. With eight buttons and step 2, button 7 lands on slot 1.
        arrImages_[i]->setCenter(arrImages_[slotOf(static_cast<long long>(i) + step_, n)]->view_point);
    }
    settling_ = false;
}
