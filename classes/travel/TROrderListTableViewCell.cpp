/*
 * Builds a checklist row and turns its gestures, buttons and return key into delegate calls that
 * carry the row's index path. The name, the arrow and the button panel sit on one content view,
 * and slide() moves that view for opening and closing alike. Two flags, panel open and name in
 * edit, are what the screen asks about before it acts. Swipes are taken off during a rename and
 * put back by the paths that end it.
 */
#include "classes/travel/TROrderListTableViewCell.h"

#include "classes/common/controls/TapOutsideButtons.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "platform/ui/Animation.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"

// Construction has two steps because initControl() hands out shared and weak references to the
// cell, which need a shared owner to exist first.
std::shared_ptr<TROrderListTableViewCell> TROrderListTableViewCell::create() {
    auto cell = std::make_shared<TROrderListTableViewCell>();
    cell->initControl();
    return cell;
}

TROrderListTableViewCell::TROrderListTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, "TROrderListTableViewCell") {
    setFrame(ui::Rect(0, 0, kRowWidth, kRowHeight));
}

void TROrderListTableViewCell::initControl() {
    cellBG = std::make_shared<ui::View>(ui::Rect(0, 0, kRowWidth, kRowHeight));
    contentView()->addSubview(cellBG);
    textFieldTitle = std::make_shared<ui::TextField>(ui::Rect(15, 0, 260, kRowHeight));
    textFieldTitle->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(selfAs<TROrderListTableViewCell>()));
    cellBG->addSubview(textFieldTitle);
    imageViewDetail = std::make_shared<ui::ImageView>(ui::Image::named("tr_order_detail.png"));
    imageViewDetail->setFrame(ui::Rect(290, 12, 10, 20));
    cellBG->addSubview(imageViewDetail);

    // The cell owns the buttons and recognizers that hold these blocks, so a strong reference
    // would form a cycle and keep the cell alive.
    std::weak_ptr<TROrderListTableViewCell> weak = selfAs<TROrderListTableViewCell>();
    auto act = [weak](void (TROrderListTableViewCell::*fn)()) {
        return [weak, fn] {
            if (auto s = weak.lock()) ((*s).*fn)();
        };
    };
    // Placed just past the row's right edge but inside the sliding view, so it comes into sight
    // when that view moves left.
    rightView = std::make_shared<ui::View>(ui::Rect(kRowWidth, 0, kPanelWidth, kRowHeight));
    rightView->setBackgroundColor(ui::Color::rgb(153, 153, 153));
    auto button = [&](double x, ui::Color colour, const std::string& title, void (TROrderListTableViewCell::*fn)()) {
        auto b = std::make_shared<ui::Button>(ui::Rect(x, 0, 65, kRowHeight));
        b->setBackgroundColor(colour);
        b->setTitle(title);
        b->setTitleColor(ui::Color::white());
        b->titleLabel()->setFont(ui::Font::system(16));
        b->addAction(ui::TouchUpInside, act(fn));
        rightView->addSubview(b);
        return b;
    };
    button(0, ui::Color::rgb(168, 168, 168), localized("trip_Travel_TROrderListTableViewCell_04001", "重命名"),
           &TROrderListTableViewCell::onRenameClick)
        ->setExclusiveTouch(true);
    button(65, ui::Color::rgb(235, 91, 77), localized("trip_Travel_TROrderListTableViewCell_04002", "删除"),
           &TROrderListTableViewCell::onDeleteClick);

    auto l = std::make_shared<ui::SwipeGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->swipeLeft();
    });
    l->setDirection(ui::SwipeLeft);
    auto r = std::make_shared<ui::SwipeGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->swipeRight();
    });
    r->setDirection(ui::SwipeRight);
    auto t = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->singleClick();
    });
    // Just the tap has this delegate: a touch on a button must not also count as a tap on the row.
    t->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(selfAs<TROrderListTableViewCell>()));
    left_ = l;
    right_ = r;
    tap_ = t;
    addGestureToCell();
    cellBG->addGestureRecognizer(tap_);
    setTitleEditable(false);
    cellBG->addSubview(rightView);
}

void TROrderListTableViewCell::setTitleEditable(bool editable) {
    // A disabled name lets its touches through to the row's gestures.
    textFieldTitle->setEnabled(editable);
    textFieldTitle->setUserInteractionEnabled(editable);
}

void TROrderListTableViewCell::addGestureToCell() {
    for (const auto& g : {left_, right_}) {
        const auto& have = cellBG->gestureRecognizers();
        // Several paths call this without knowing whether the swipes are attached, so one already
        // there is skipped.
        if (std::find(have.begin(), have.end(), g) == have.end()) cellBG->addGestureRecognizer(g);
    }
}

// The tap stays attached: during a rename it still reaches the screen, which uses it to abandon
// the edit.
void TROrderListTableViewCell::removeGestureFromCell() {
    cellBG->removeGestureRecognizer(left_);
    cellBG->removeGestureRecognizer(right_);
}

bool TROrderListTableViewCell::shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& t) {
    return !TapOutsideButtons::onButton(t);
}

// Opening uses x = -130 and width 450: the panel at 320 to 450 in the content view then shows at
// 190 to 320 in the row, and the wider frame still encloses it. The open flag changes at once,
// while the delegate hears of it after the animation, and only if tell is set.
void TROrderListTableViewCell::slide(double x, double width, bool open, bool tell) {
    imageViewDetail->setHidden(open);
    isRightViewShow_ = open;
    const auto f = cellBG->frame();
    std::weak_ptr<TROrderListTableViewCell> weak = selfAs<TROrderListTableViewCell>();
    ui::AnimationOptions options;
    options.curve = ui::AnimationCurve::EaseOut;
    options.allowUserInteraction = true;
    ui::Animation::animate(
        kSlideSeconds, 0, options, [&] { cellBG->setFrame(ui::Rect(x, f.minY(), width, kRowHeight)); },
        [weak, open, tell](bool) {
            auto self = weak.lock();
            if (!self || !tell) return;
            if (auto d = self->orderListDelegate.lock()) {
                if (open) d->didCellRightViewShow(self->indexPath);
                else d->didCellRightViewHidden(self->indexPath);
            }
        });
}

void TROrderListTableViewCell::swipeLeft() { slide(-kPanelWidth, kRowWidth + kPanelWidth, true, true); }

void TROrderListTableViewCell::swipeRight() { slide(0, kRowWidth, false, true); }

// Closes silently, for callers that already know; reporting would send the screen a second event
// for its own action.
void TROrderListTableViewCell::expandToRight() { slide(0, kRowWidth, false, false); }

// Passing true merely records the flag; passing false also slides the row back and restores the
// swipes.
void TROrderListTableViewCell::setIsRightViewShow(bool show) {
    isRightViewShow_ = show;
    if (show) return;
    expandToRight();
    addGestureToCell();
}

void TROrderListTableViewCell::setIsEdit(bool edit) {
    isEdit_ = edit;
    if (edit) removeGestureFromCell();
    else addGestureToCell();
    imageViewDetail->setHidden(edit);
}

void TROrderListTableViewCell::resetCellWithText(const std::string& text) {
    addGestureToCell();
    textFieldTitle->setText(text);
    textFieldTitle->resignFirstResponder();
    setTitleEditable(false);
    imageViewDetail->setHidden(false);
    expandToRight();
    isEdit_ = false;
}

// The order matters: expandToRight() shows the arrow again, and setIsEdit(true) afterwards hides
// it and removes the swipes. The screen is told last, when the row is already in edit state.
void TROrderListTableViewCell::onRenameClick() {
    expandToRight();
    setTitleEditable(true);
    textFieldTitle->becomeFirstResponder();
    setIsEdit(true);
    if (auto d = orderListDelegate.lock()) d->didBeginEdit(indexPath);
}

void TROrderListTableViewCell::onDeleteClick() {
    expandToRight();
    if (auto d = orderListDelegate.lock()) d->didDeleteCell(indexPath);
}

void TROrderListTableViewCell::singleClick() {
    if (auto d = orderListDelegate.lock()) d->didSingleClickCell(indexPath);
}

bool TROrderListTableViewCell::shouldReturn(ui::TextField& field) {
    auto d = orderListDelegate.lock();
    // An empty name leaves the field in edit here; the screen's renameEmpty() puts the stored name
    // back.
    if (StringUtil::isEmpty(field.text())) {
        if (d) d->renameEmpty();
        return true;
    }
    field.resignFirstResponder();
    setTitleEditable(false);
    addGestureToCell();
    imageViewDetail->setHidden(false);
    if (d) d->didRenameOrderListCell(indexPath, field.text());
    isEdit_ = false;
    return true;
}
