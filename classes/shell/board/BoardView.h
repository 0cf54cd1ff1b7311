#pragma once
// The floating board's centre button: a picture that fills the view, and dragging. While the
// ring is closed a moving finger carries the button (its tap recogniser off meanwhile); on
// release the button's container moves by the drag, is kept 132 points from the sides and 157
// from the top and bottom, and snaps 5 points from the nearer side edge; a cancelled drag moves
// it by the drag alone.
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
}

class CircleViewBoard;

class BoardView : public ui::View {
public:
    // Views take children only once they are shared.
    static std::shared_ptr<BoardView> create(ui::Rect frame);
    explicit BoardView(ui::Rect frame);
    std::string className() const override { return "BoardView"; }

    void setFrame(ui::Rect frame) override;
    std::shared_ptr<ui::ImageView> backgroundImageView() const { return backgroundImageView_; }
    void setSelfBoard(std::weak_ptr<CircleViewBoard> board) { selfBoard_ = std::move(board); }
    bool isMoving() const { return moving_; }

    void touchesBegan(const ui::Touches& touches) override;
    void touchesMoved(const ui::Touches& touches) override;
    void touchesEnded(const ui::Touches& touches) override;
    void touchesCancelled(const ui::Touches& touches) override;

    // The screen edge nearest to a point: 0 top, 1 right, 2 bottom, 3 left.
    static int directByPoint(ui::Point p);
    // Of first - second, the x component when it is the larger in magnitude, else the y one.
    static double velocityByPoint(ui::Point first, ui::Point second);

private:
    // Ends a drag: `settle` keeps the container on screen and snaps it to the nearer side edge.
    void finishDrag(const ui::Touches& touches, bool settle);

    std::shared_ptr<ui::ImageView> backgroundImageView_;
    std::weak_ptr<CircleViewBoard> selfBoard_;
    ui::Point beginPoint_;
    ui::Point selfBeginCenter_;
    bool moving_ = false;
};
