#include "classes/shell/CircleViewBoard.h"

#include "classes/shell/MyNavigationViewController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"

namespace {
std::shared_ptr<CircleViewBoard>& instance() {
    static std::shared_ptr<CircleViewBoard> board;
    return board;
}
} // namespace

std::shared_ptr<CircleViewBoard> CircleViewBoard::defaultButtonBoard() {
    // Main thread only, so the lazy creation needs no lock of its own.
    auto& board = instance();
    if (!board) board = std::make_shared<CircleViewBoard>();
    return board;
}

void CircleViewBoard::resetForTests() { instance().reset(); }

CircleViewBoard::CircleViewBoard()
    : boardWindow_(std::make_shared<ui::View>(ui::Rect(-127, 30, 315, 315))),
      centerWindow_(std::make_shared<ui::View>(ui::Rect(5, 0, 50, 50))),
      centerView_(std::make_shared<ui::View>(ui::Rect(0, 0, 50, 50))) {
    for (auto& v : {boardWindow_, centerWindow_, centerView_}) {
        v->setBackgroundColor(ui::Color::clear());
        v->layer().setCornerRadius(v == boardWindow_ ? 157 : 25);
    }
    centerWindow_->setCenter(boardWindow_->center());
    centerView_->setAccessibilityIdentifier("CircleViewBoard.center");
    centerWindow_->addSubview(centerView_);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addAction([](ui::GestureRecognizer&) {
        if (auto board = instance()) board->centerTapped();
    });
    centerView_->addGestureRecognizer(tap);
}

void CircleViewBoard::presentBoard() { centerWindow_->setHidden(false); }

void CircleViewBoard::hidBoard() {
    if (bgButton_) bgButton_->setHidden(true);
    boardWindow_->setHidden(true);
    centerWindow_->setHidden(true);
}

void CircleViewBoard::stopRunning() {
    if (!running_) return;
    boardWindow_->setHidden(true);
    if (bgButton_) bgButton_->setHidden(true);
    running_ = false;
}

void CircleViewBoard::openRing() {
    boardWindow_->setHidden(false);
    if (bgButton_) bgButton_->setHidden(false);
    running_ = true;
}

void CircleViewBoard::centerTapped() {
    if (auto d = delegate_.lock()) d->centerViewClicked();
    if (running_)
        stopRunning();
    else
        openRing();
}

void CircleViewBoard::addBgViewWithView(const std::shared_ptr<ui::Window>& window) {
    if (!window) return;
    bgButton_ = std::make_shared<ui::Button>(window->frame());
    bgButton_->setBackgroundColor(ui::Color::white(115 / 255.0, 0.55));
    bgButton_->setHidden(true);
    bgButton_->addAction(ui::TouchUpInside, [] {
        if (auto board = instance()) board->stopRunning();
    });
    if (auto root = window->rootViewController()) root->view()->addSubview(bgButton_);
}
