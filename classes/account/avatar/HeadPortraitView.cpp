/*
 * Draws the avatar panel and carries a choice through to the saved record. Both reloadData and a
 * tap on an avatar end in clickImageBtn, which empties the panel and builds it again:
 * drawImageBtnWithChangeNo records the selection and draws the grid, then showButton picks the
 * bottom button from that selection. That button leads to saveImage, which closes the overlay once
 * the save succeeds, or straight to close. The panel's position is the open or closed state, so
 * showView and close both work by moving it.
 */
#include "classes/account/avatar/HeadPortraitView.h"

#include <algorithm>

#include "classes/account/User.h"
#include "classes/account/avatar/UserImagesDataCenter.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kPanelHeight = 300;
constexpr std::size_t kColumns = 4;
// A 50-point button plus a 20-point gap. The column positions and the check mark's frame use a
// literal 70, so they have to change together with this.
constexpr double kRowPitch = 70;
constexpr double kFirstRowTop = 10;
} // namespace

// Rows start at 10, 80, 150, 220 and 290, all under the content height of 300; the next would
// start at 360. That makes 5 rows of 4, so 20 items.
std::size_t HeadPortraitView::reachableItems() {
    std::size_t rows = 0;
    while (kFirstRowTop + kRowPitch * static_cast<double>(rows) < kContentHeight) ++rows;
    return rows * kColumns;
}

HeadPortraitView::HeadPortraitView(ui::Rect frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
    const double w = frame.width();
    const double h = frame.height();
    dimmer_ = std::make_shared<ui::Button>(ui::Rect(0, 0, w, h));
    dimmer_->setBackgroundColor(ui::Color::black());
    dimmer_->setAlpha(0.4);
    dimmer_->setAccessibilityIdentifier("headPortraitDimmer");
    // Starts just below the lower edge, out of sight until showView or clickImageBtn moves it up.
    myView_ = std::make_shared<ui::View>(ui::Rect(0, h, w, kPanelHeight));
    myView_->setBackgroundColor(ui::Color{0.9, 0.9, 0.9, 1});
}

void HeadPortraitView::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    // The view can be placed more than once; without this check the dimmer would gain a second
    // close action.
    if (built_) return;
    built_ = true;
    dimmer_->addAction(ui::TouchUpInside, ifAlive(selfAs<HeadPortraitView>(), &HeadPortraitView::close));
    addSubview(dimmer_);
    addSubview(myView_);
}

void HeadPortraitView::showView() {
    setHidden(false);
    const ui::Rect f = frame();
    ui::AnimationOptions options;
    options.curve = ui::AnimationCurve::EaseInOut;
    auto panel = myView_;
    // The slide starts from wherever the panel stands. In a view 568 high, a closed panel goes
    // from y 568 to y 268.
    ui::Animation::animate(0.3, 0, options, [panel, f] {
        panel->setFrame({0, f.height() - kPanelHeight, f.width(), kPanelHeight});
    });
}

void HeadPortraitView::close() {
    const ui::Rect f = frame();
    // Back below the edge without animation, so that the next showView has a distance to slide.
    // The panel's children and the selection stay.
    myView_->setFrame({0, f.height(), f.width(), kPanelHeight});
    setHidden(true);
}

void HeadPortraitView::reloadData() {
    nowUserImg_ = User::sharedInstance()->headImgName();
    int selected = -1;
    for (std::size_t i = 0; i < imageArr_.size(); ++i)
        if (imageArr_[i]->imageName == nowUserImg_) selected = static_cast<int>(i);
    // With no matching name -1 goes through, which rings no avatar and makes the bottom button
    // close the overlay.
    clickImageBtn(selected);
}

void HeadPortraitView::clickImageBtn(int index) {
    const ui::Rect f = frame();
    // Loops over a copy, because each removal changes the panel's own list of children.
    for (auto child : std::vector<std::shared_ptr<ui::View>>(myView_->subviews())) child->removeFromSuperview();
    myView_->setFrame({0, f.height() - kPanelHeight, f.width(), kPanelHeight});
    auto title = std::make_shared<ui::Label>(ui::Rect(0, 3, f.width(), 30));
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setBackgroundColor(ui::Color::clear());
    title->setFont(ui::Font::named("Arial", 13));
    title->setText(localized("trip_custCenter_myAcount_10001", "选择您的个性头像"));
    myView_->addSubview(title);
    scroll_ = std::make_shared<ui::ScrollView>(ui::Rect(0, 30, 320, 220));
    scroll_->setContentSize({320, kContentHeight});
    // Three rows of four fit the 220-point window: the third ends at 200, and a fourth would start
    // at 220, just out of view.
    scroll_->setScrollEnabled(imageArr_.size() > 12);
    scroll_->setAccessibilityIdentifier("headPortraitGrid");
    myView_->addSubview(scroll_);
    // This order matters: the grid is drawn into the scroll view created above and sets
    // ifSelected_, which showButton then reads.
    drawImageBtnWithChangeNo(index);
    showButton();
}

void HeadPortraitView::drawImageBtnWithChangeNo(int index) {
    ifSelected_ = index;
    // The button's action holds the view weakly; a strong pointer would form a cycle, since the
    // view owns the button through its panel.
    auto weak = std::weak_ptr<HeadPortraitView>(selfAs<HeadPortraitView>());
    const std::size_t shown = std::min(imageArr_.size(), reachableItems());
    for (std::size_t k = 0; k < shown; ++k) {
        // Item 6 falls in column 2, row 1, so its button starts at x 170, y 80. An item without a
        // picture still gets its button, showing only the border.
        const double col = static_cast<double>(k % kColumns);
        const double row = static_cast<double>(k / kColumns);
        auto button = std::make_shared<ui::Button>(ui::Rect(30 + 70 * col, kFirstRowTop + kRowPitch * row, 50, 50));
        button->setTag(static_cast<int>(k));
        if (const auto& image = imageArr_[k]->imageData) {
            button->setBackgroundImage(*image, ui::StateNormal);
            button->setBackgroundImage(*image, ui::StateHighlighted);
        }
        button->layer().setCornerRadius(25);
        button->setClipsToBounds(true);
        button->setAccessibilityLabel(imageArr_[k]->imageName);
        button->addAction(ui::TouchDown, [weak](ui::Control& sender) {
            if (auto self = weak.lock()) self->clickImageBtn(sender.tag());
        });
        const bool selected = static_cast<int>(k) == index;
        button->layer().setBorderWidth(selected ? 2 : 1);
        button->layer().setBorderColor(selected ? ui::Color::rgb(144, 195, 31) : ui::Color::rgb(153, 153, 153));
        scroll_->addSubview(button);
        if (selected) {
            auto check = std::make_shared<ui::ImageView>(ui::Image::named("flightChange_OK.png"));
            // Sits flush in the button's lower right corner: for item 6 the mark covers 205 to 220
            // across and 115 to 130 down, where the button ends at 220 and 130. Being added after
            // the button, it lies on top.
            check->setFrame({65 + 70 * col, 45 + 70 * row, 15, 15});
            scroll_->addSubview(check);
        }
    }
}

void HeadPortraitView::showButton() {
    auto button = std::make_shared<ui::Button>(ui::Rect(15, 247, frame().width() - 30, 38));
    button->layer().setCornerRadius(3);
    button->setClipsToBounds(true);
    button->titleLabel()->setFont(ui::Font::named("Arial-BoldMT", 18));
    auto weak = selfAs<HeadPortraitView>();
    if (ifSelected_ >= 0) {
        button->setBackgroundPattern(ui::Image::named("btnGreenBg.png"));
        button->setTitle(localized("trip_custCenter_myAcount_10002", "确 定"));
        button->addAction(ui::TouchUpInside, ifAlive(weak, &HeadPortraitView::saveImage));
    } else {
        button->setBackgroundPattern(ui::Image::named("btnGrayBg.png"));
        button->setTitle(localized("trip_custCenter_myAcount_10004", "取 消"));
        button->setTitleColor(ui::Color::black());
        button->addAction(ui::TouchUpInside, ifAlive(weak, &HeadPortraitView::close));
    }
    myView_->addSubview(button);
}

void HeadPortraitView::saveImage() {
    // setImageArr can replace the list without touching the selection, so the index is checked
    // against the present list. The name is then copied, as the callbacks may run after the list
    // has changed again.
    if (ifSelected_ < 0 || ifSelected_ >= static_cast<int>(imageArr_.size())) return;
    const std::string name = imageArr_[static_cast<std::size_t>(ifSelected_)]->imageName;
    ProgressIndicator::showDial(nullptr);
    auto weak = std::weak_ptr<HeadPortraitView>(selfAs<HeadPortraitView>());
    UserImagesDataCenter::saveUserImg_DataCenter(
        name,
        [weak, name] {
            Notify::showAlertDialog({}, localized("trip_custCenter_myAcount_10003", "头像保存成功！"));
            // The record takes the name only once the save has succeeded, even if the view is gone
            // by then; the next reloadData selects by it. After a failure the record and the open
            // panel stay as they were.
            User::sharedInstance()->setHeadImgName(name);
            if (auto self = weak.lock()) self->close();
            ProgressIndicator::hideDial(nullptr);
        },
        [](const std::string& text) {
            Notify::showAlertDialog({}, text);
            ProgressIndicator::hideDial(nullptr);
        });
}
