/*
 * Turns touches into a move of the button and, at the end, of its container. During the drag only
 * the button shifts, inside a container that stands still, so finger positions taken in the
 * container's coordinates stay comparable. At the end the container takes over the distance and
 * the button fills it again. touchesMoved sets moving_ and finishDrag does nothing without it, so
 * a plain tap moves nothing.
 */
#include "classes/shell/board/BoardView.h"

#include <algorithm>
#include <cmath>

#include "classes/shell/CircleViewBoard.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

BoardView::BoardView(ui::Rect frame) : ui::View(frame) {}

std::shared_ptr<BoardView> BoardView::create(ui::Rect frame) {
    auto view = std::make_shared<BoardView>(frame);
    view->backgroundImageView_ = std::make_shared<ui::ImageView>(ui::Rect(0, 0, frame.width(), frame.height()));
    view->addSubview(view->backgroundImageView_);
    return view;
}

void BoardView::setFrame(ui::Rect frame) {
    ui::View::setFrame(frame);
    // The picture is absent until create adds it.
    if (backgroundImageView_) backgroundImageView_->setFrame({0, 0, frame.width(), frame.height()});
}

void BoardView::touchesBegan(const ui::Touches& touches) {
    if (touches.empty()) return;
    beginPoint_ = touches.front().locationInView(superview().get());
    selfBeginCenter_ = center();
}

void BoardView::touchesMoved(const ui::Touches& touches) {
    auto board = selfBoard_.lock();
    if (touches.empty() || (board && board->running())) return;
    moving_ = true;
    // Takes the last recogniser to be the tap; finishDrag switches the last one back on, so the
    // list must not change during a drag.
    if (!gestureRecognizers().empty()) gestureRecognizers().back()->setEnabled(false);
    const ui::Point p = touches.front().locationInView(superview().get());
    setCenter({p.x - beginPoint_.x + selfBeginCenter_.x, p.y - beginPoint_.y + selfBeginCenter_.y});
}

void BoardView::touchesEnded(const ui::Touches& touches) { finishDrag(touches, true); }

// A cancelled drag (the platform took the touch) still ends the drag: without this the tap
// recogniser stayed off and the next tap on the button was lost. The button keeps where the
// finger left it, unclamped and unsnapped.
void BoardView::touchesCancelled(const ui::Touches& touches) { finishDrag(touches, false); }

void BoardView::finishDrag(const ui::Touches& touches, bool settle) {
    if (!moving_) return;
    moving_ = false;
    if (!gestureRecognizers().empty()) gestureRecognizers().back()->setEnabled(true);
    auto container = superview();
    if (!container) return;
    // Without a touch there is no distance to apply: the button returns to its container, which
    // stays put.
    if (touches.empty()) {
        setFrame({0, 0, container->frame().width(), container->frame().height()});
        return;
    }
    const ui::Point p = touches.front().locationInView(container.get());
    ui::Point c = container->center();
    c = {c.x + p.x - beginPoint_.x, c.y + p.y - beginPoint_.y};
    const double m = c.x;
    const ui::Rect screen = ui::Screen::bounds();
    const double w = screen.width(), h = screen.height();
    if (settle) {
        // std::clamp needs an upper bound no lower than the lower one: a width of 250 would give
        // 118, so the inner max raises it to 132.
        c.x = std::clamp(c.x, 132.0, std::max(132.0, w - 132));
        c.y = std::clamp(c.y, 157.0, std::max(157.0, h - 157));
    }
    container->setCenter(c);
    const ui::Size size = container->frame().size;
    setFrame({0, 0, size.width, size.height});
    if (!settle) return;
    ui::Rect f = container->frame();
    // The side follows the position before clamping. With a screen 375 wide and a container 60
    // wide, m = 200 gives 310 and m = 180 gives 5.
    f.origin.x = m > w / 2 ? w - f.width() - 5 : 5;
    container->setFrame(f);
}

// Ties go to left, then right, then top: the corner (0, 0) yields 3.
int BoardView::directByPoint(ui::Point p) {
    const ui::Rect screen = ui::Screen::bounds();
    const double top = std::fabs(p.y), right = std::fabs(screen.width() - p.x), bottom = std::fabs(screen.height() - p.y),
                 left = std::fabs(p.x);
    const double least = std::min({top, right, bottom, left});
    if (left == least) return 3;
    if (right == least) return 1;
    if (top == least) return 0;
    return 2;
}

// The sign is kept: (10, 4) and (3, 9) give 7. Equal magnitudes choose y.
double BoardView::velocityByPoint(ui::Point first, ui::Point second) {
    const double dx = first.x - second.x, dy = first.y - second.y;
    return std::fabs(dx) > std::fabs(dy) ? dx : dy;
}
