#include "classes/shell/CircleViewBoard.h"

#include "classes/common/ProcessState.h"
#include "classes/screens/MyNavigationViewController.h"
#include "classes/shell/board/BoardView.h"
#include "classes/shell/board/CircleView.h"
#include "classes/shell/board/DragButton.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/home/RootViewController.h"
#include "classes/web/COShareView.h"
#include "classes/voice/VAHomeViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"

namespace {
std::shared_ptr<CircleViewBoard>& instance() {
    static std::shared_ptr<CircleViewBoard> board;
    static const bool enrolled = (ProcessState::enroll(typeid(CircleViewBoard), [] { instance().reset(); }), true);
    (void)enrolled;
    return board;
}

struct Phrase {
    const char* image;
    const char* text;
};
// Fixed Chinese texts: the board is only shown in simplified Chinese.
constexpr Phrase kPhrases[] = {
    {"VA_21.png", "航班动态"}, {"VA_22.png", "今天是几号"}, {"VA_23.png", "查汇率"}, {"VA_26.png", "订酒店"},
    {"VA_27.png", "订机票"},   {"VA_28.png", "查天气"},     {"VA_29.png", "调侃聊聊"}, {"VA_30.png", "讲笑话"},
};
} // namespace

std::shared_ptr<CircleViewBoard> CircleViewBoard::defaultButtonBoard() {
    // Main thread only, so the lazy creation needs no lock of its own.
    auto& board = instance();
    if (!board) {
        board = std::make_shared<CircleViewBoard>();
        board->buildRing();
    }
    return board;
}

CircleViewBoard::CircleViewBoard()
    : boardWindow_(std::make_shared<ui::View>(ui::Rect(-127, 30, 315, 315))),
      circleView_(std::make_shared<CircleView>(ui::Rect(0, 0, 315, 315))),
      centerWindow_(std::make_shared<ui::View>(ui::Rect(5, 0, 50, 50))),
      centerView_(BoardView::create(ui::Rect(0, 0, 50, 50))) {
    for (auto& v : {boardWindow_, centerWindow_}) {
        v->setBackgroundColor(ui::Color::clear());
        v->setClipsToBounds(false);
    }
    boardWindow_->layer().setCornerRadius(157);
    centerWindow_->layer().setCornerRadius(25);
    circleView_->layer().setCornerRadius(157);
    centerWindow_->setCenter(boardWindow_->center());

    centerView_->layer().setCornerRadius(25);
    centerView_->setAutoresizingMask(0);
    centerView_->setAccessibilityIdentifier("CircleViewBoard.center");
    setCenterImage("VA_4.png");
    centerWindow_->addSubview(centerView_);
}

// The parts that call back into the board, made once it is held by a shared pointer.
void CircleViewBoard::buildRing() {
    std::weak_ptr<CircleViewBoard> weak = weak_from_this();
    centerView_->setSelfBoard(weak);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    // The drag switches the recogniser off while it moves; should the lift still read as a tap,
    // it is no tap, and the button must hear the lift to finish the drag.
    tap->setCancelsTouchesInView(false);
    tap->addAction([weak](ui::GestureRecognizer&) {
        auto board = weak.lock();
        if (board && !board->centerView_->isMoving()) board->tapGesHundel();
    });
    centerView_->addGestureRecognizer(tap);

    circleView_->addBackgroundImage("VA_20.png");
    int index = 0;
    for (const auto& phrase : kPhrases) {
        auto button = std::make_shared<DragButton>(ui::Rect(0, 0, 66, 66));
        button->index = index++;
        button->setExclusiveTouch(true);
        button->setBackgroundImage(ui::Image::named(phrase.image));
        button->setAccessibilityLabel(phrase.text);
        std::weak_ptr<DragButton> weakButton = button;
        button->addAction(ui::TouchUpInside, [weak, weakButton] {
            auto board = weak.lock();
            auto b = weakButton.lock();
            if (board && b) board->dragButtonClicked(*b);
        });
        buttonImageArray_.push_back(button);
        infoArray_.emplace_back(phrase.text);
    }
    circleView_->setArrImages(buttonImageArray_);
    circleView_->loadView();
    boardWindow_->addSubview(circleView_);
}

void CircleViewBoard::setCenterImage(const std::string& name) {
    centerView_->backgroundImageView()->setImage(ui::Image::named(name));
}

void CircleViewBoard::presentBoard() { centerWindow_->setHidden(false); }

void CircleViewBoard::hidBoard() {
    if (bgButton_) bgButton_->setHidden(true);
    boardWindow_->setHidden(true);
    centerWindow_->setHidden(true);
}

void CircleViewBoard::startRunning() {
    if (running_) return;
    boardWindow_->setHidden(false);
    boardWindow_->setCenter(centerWindow_->center());
    if (bgButton_) bgButton_->setHidden(false);
    running_ = true;
    setCenterImage(judgeCenterButtonDirection() ? "VA_19.png" : "VA_38.png");
}

void CircleViewBoard::stopRunning() {
    if (!running_) return;
    boardWindow_->setHidden(true);
    boardWindow_->setCenter(centerWindow_->center());
    if (bgButton_) bgButton_->setHidden(true);
    setCenterImage("VA_4.png");
    running_ = false;
}

bool CircleViewBoard::judgeCenterButtonDirection() const {
    return centerWindow_->center().x > ui::Screen::bounds().width() / 2;
}

std::shared_ptr<ui::ViewController> CircleViewBoard::rootViewController() {
    auto delegate = ui::Application::shared().delegate();
    auto window = delegate ? delegate->window() : nullptr;
    return window ? window->rootViewController() : nullptr;
}

void CircleViewBoard::tapGesHundel() {
    if (auto d = delegate_.lock()) d->centerViewClicked();
    if (auto va = std::dynamic_pointer_cast<VAHomeViewController>(navController())) va->hideMenuView(nullptr);
    if (auto root = rootViewController())
        for (const auto& v : std::vector<std::shared_ptr<ui::View>>(root->view()->subviews()))
            if (auto panel = std::dynamic_pointer_cast<COShareView>(v)) panel->dismissAnimation();
    if (running_)
        stopRunning();
    else
        startRunning();
}

void CircleViewBoard::dragButtonClicked(const DragButton& button) {
    const std::size_t index = static_cast<std::size_t>(button.index);
    if (index >= infoArray_.size()) return;
    const std::string& phrase = infoArray_[index];
    const auto shown = navController();
    if (auto va = std::dynamic_pointer_cast<VAHomeViewController>(shown)) {
        va->setSentoutText(phrase);
    } else if (shown) {
        if (auto home = std::dynamic_pointer_cast<HomeViewController>(shown))
            if (auto root = home->rootViewController()) root->closeUserCenterWithAnimated(true);
        auto assistant = std::make_shared<VAHomeViewController>("VAHomeViewController");
        assistant->setTextString(phrase);
        if (auto nav = shown->navigationController()) nav->push(assistant, true);
    }
    stopRunning();
}

void CircleViewBoard::toHidView() {
    if (running_) stopRunning();
}

void CircleViewBoard::addBgViewWithView(const std::shared_ptr<ui::Window>& window) {
    if (!window) return;
    auto root = window->rootViewController();
    if (bgButton_) {
        // A replaced root screen took the layer with it: move it under the new one.
        bgButton_->removeFromSuperview();
        bgButton_->setFrame(window->frame());
        if (root) root->view()->addSubview(bgButton_);
        return;
    }
    bgButton_ = std::make_shared<ui::Button>(window->frame());
    bgButton_->setBackgroundColor(ui::Color::white(115 / 255.0, 0.55));
    bgButton_->setHidden(true);
    std::weak_ptr<CircleViewBoard> weak = weak_from_this();
    bgButton_->addAction(ui::TouchUpInside, [weak] {
        if (auto board = weak.lock()) board->toHidView();
    });
    if (root) root->view()->addSubview(bgButton_);
}
