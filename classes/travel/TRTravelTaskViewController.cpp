/*
 * Runs the screen of one travel list, showing its tasks as blocks nested in one another, so that
 * moving one carries all later ones along. Gestures and editor results arrive as delegate calls; a
 * change goes to the store, and only if that succeeds do reminders and takeOver follow. Pressing a
 * block folds its rows open or shut through expandTask and collapseTask, whose closing steps run
 * after the animation. bExpand_ is set while such a fold is under way, and currentTaskView_ is the
 * open block. redrawTaskView rebuilds the blocks and forgets the open one.
 */
#include "classes/travel/TRTravelTaskViewController.h"

#include <algorithm>
#include <chrono>

#include "classes/account/User.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/travel/TRLocalPushService.h"
#include "classes/travel/TROrderInfo.h"
#include "classes/travel/TRSQLiteService.h"
#include "classes/travel/TRScreenKit.h"
#include "platform/device/AudioPlayer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/FoldTransition.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {
// The colours repeat after four blocks: block 5 has 5 % 4 = 1 and looks like block 1.
const ui::Color kBlockColors[] = {ui::Color::rgb(51, 155, 221), ui::Color::rgb(255, 135, 0),
                                  ui::Color::rgb(23, 189, 155), ui::Color::rgb(232, 84, 70)};
// 365 days of 86400 seconds each.
constexpr int kSecondsPerYear = 31536000;
} // namespace

TRTravelTaskViewController::TRTravelTaskViewController() : MyNavigationViewController("TRTravelTaskViewController") {}

double TRTravelTaskViewController::width() { return view()->bounds().width(); }

// Usable only once viewDidLoad has made the scroll view.
double TRTravelTaskViewController::height() { return scrollViewTask->frame().height(); }

void TRTravelTaskViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(orderInfo ? orderInfo->inventory_name.value_or("") : "");
    std::weak_ptr<TRTravelTaskViewController> weak = selfAs<TRTravelTaskViewController>();
    // Wraps a member function as a button action that holds the screen weakly, so the screen's own
    // buttons do not keep it alive and a late tap does nothing.
    auto act = [weak](void (TRTravelTaskViewController::*fn)()) {
        return [weak, fn] {
            if (auto s = weak.lock()) ((*s).*fn)();
        };
    };

    // "+" and the tips button, side by side at the right of the bar.
    auto bar = std::make_shared<ui::View>(ui::Rect(0, 0, 80, 44));
    auto add = std::make_shared<ui::Button>(ui::Rect(10, 2, 40, 40));
    add->setImage(ui::Image::named("nav_add_bg"));
    add->setAccessibilityLabel("+");
    add->setExclusiveTouch(true);
    add->addAction(ui::TouchUpInside, act(&TRTravelTaskViewController::onAddTaskClick));
    auto tips = std::make_shared<ui::Button>(ui::Rect(50, 2, 40, 40));
    tips->setImage(ui::Image::named("tr_task_tips_bg"));
    tips->setAccessibilityIdentifier("taskTips");
    tips->setExclusiveTouch(true);
    tips->addAction(ui::TouchUpInside, act(&TRTravelTaskViewController::showHintView));
    bar->addSubview(add);
    bar->addSubview(tips);
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(bar));

    scrollViewTask = std::make_shared<ui::ScrollView>(view()->bounds());
    view()->addSubview(scrollViewTask);
    // Must come before initTask, which builds the blocks from arrTask_ and does not load the tasks
    // itself.
    if (orderInfo) arrTask_ = TRSQLiteService::inquireTableTask(orderInfo->inventory_id);
    initTask();

    // A swipe either way toggles the hint panel, just as the tips button does.
    for (int direction : {ui::SwipeLeft, ui::SwipeRight}) {
        auto swipe = std::make_shared<ui::SwipeGestureRecognizer>([weak](ui::GestureRecognizer&) {
            if (auto s = weak.lock()) s->showHintView();
        });
        swipe->setDirection(direction);
        view()->addGestureRecognizer(swipe);
    }

    const auto bounds = ui::Rect(0, 0, 320, view()->bounds().height() + 64);
    // Parked just past the right edge and not yet in any view; slideHint adds it to the window.
    hindView = std::make_shared<ui::View>(ui::Rect(width(), 0, bounds.width(), bounds.height()));
    hindView->setBackgroundColor(ui::Color::black().withAlpha(0.7));
    auto hint = std::make_shared<ui::ImageView>(ui::Image::named("tr_task_hint"));
    hint->setFrame(bounds);
    hindView->addSubview(hint);
    // As large as the panel, so a tap anywhere on it closes the hint.
    auto close = std::make_shared<ui::Button>(bounds);
    close->setAccessibilityIdentifier("closeHint");
    close->addAction(ui::TouchUpInside, act(&TRTravelTaskViewController::showHintView));
    hindView->addSubview(close);

    if (travelui::tipPanleShown()) return;
    // Marked before the delay, so the panel counts as shown even if the screen is left before it
    // slides in.
    travelui::markTipPanleShown();
    // Held during the delay too, so backPrePage refuses to leave until the panel is in. The timer
    // clears it before calling slideHint, which sets it again only if there is a window to slide
    // on.
    isAnimationRunning_ = true;
    ui::Animation::schedule(kHintDelay, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->isAnimationRunning_ = false;
        self->slideHint(true); // nothing when the screen has left the window meanwhile
    });
}

void TRTravelTaskViewController::viewWillDisappear(bool animated) {
    MyNavigationViewController::viewWillDisappear(animated);
    // The panel lies on the window, above every screen: it leaves with its screen.
    if (hindView && hindView->superview()) {
        hindView->removeFromSuperview();
        // Back to its parking place, since a later slide in starts from the frame as it stands.
        auto f = hindView->frame();
        hindView->setFrame(ui::Rect(width(), 0, f.width(), f.height()));
        bShowHintView_ = false;
    }
    // Pressing the open block's own index takes the closing branch of singlePressedWith. A fold
    // already running is left to finish.
    if (currentTaskView_ && !bExpand_) singlePressedWith(currentTaskView_->tag());
}

void TRTravelTaskViewController::backPrePage(ui::View* sender) {
    if (isAnimationRunning_) return;
    MyNavigationViewController::backPrePage(sender);
}

// The finished share from 0 to 1: one of four things gives 0.25. An empty task is answered first,
// because 0.0 / 0.0 is not a number.
double TRTravelTaskViewController::computeProgress(const std::vector<std::shared_ptr<TRThingInfo>>& things) {
    if (things.empty()) return 0;
    const auto done = std::count_if(things.begin(), things.end(), [](const auto& t) { return t->finish_status; });
    return static_cast<double>(done) / static_cast<double>(things.size());
}

// Rebuilds the blocks from arrTask_, reading the things afresh from the store but not the tasks; a
// caller that changed the task table must update arrTask_ first. Block i is a child of block i - 1
// and is tall enough for itself and all that follow: three tasks give heights of 3, 2, 1 and 0
// times kBlockHeight.
void TRTravelTaskViewController::initTask() {
    const int tasks = taskCount();
    scrollViewTask->setContentSize({width(), tasks * kBlockHeight});
    for (const auto& block : arrTaskView_) block->removeFromSuperview();
    arrTaskView_.clear();
    for (int i = 0; i <= tasks; ++i) {
        auto block = TRTaskView::create(ui::Rect(0, kBlockHeight, width(), (tasks - i) * kBlockHeight));
        block->delegate = std::static_pointer_cast<TRTaskViewDelegate>(selfAs<TRTravelTaskViewController>());
        block->setTag(i);
        // One hidden block follows the last task, so that arrTaskView_[p + 1], which the folds
        // animate and move, exists for the last task as well.
        if (i == tasks) {
            block->setHidden(true);
        } else {
            block->labelTitle->setText(arrTask_[i]->plan_name.value_or(""));
            // The header's touch area reads as the task it opens.
            block->shadeView->setAccessibilityLabel(arrTask_[i]->plan_name.value_or(""));
            block->arrThingInfo = TRSQLiteService::inquireTableThing(arrTask_[i]->plan_id);
            block->labelProgress->setProgress(computeProgress(block->arrThingInfo));
            block->labelProgressTotal->setText(std::to_string(block->arrThingInfo.size()));
        }
        if (i == 0) {
            // The first block sits at the top of the scroll view; each other one keeps y =
            // kBlockHeight inside its predecessor, right below that header.
            block->setFrame(ui::Rect(0, 0, width(), tasks * kBlockHeight));
            scrollViewTask->addSubview(block);
        } else {
            arrTaskView_[i - 1]->addSubview(block);
        }
        block->labelContent->setBackgroundColor(kBlockColors[i % 4]);
        arrTaskView_.push_back(block);
    }
    currentThingView_.reset();
}

// The open block must be forgotten along with the old blocks, or the next press would try to close
// a block that is no longer on screen.
void TRTravelTaskViewController::redrawTaskView() {
    currentTaskView_.reset();
    initTask();
}

void TRTravelTaskViewController::play(const std::string& clip) {
    // Kept in a member so that the player outlives this call while the clip sounds; a new clip
    // replaces the one before.
    player_ = std::make_shared<device::AudioPlayer>(clip);
    player_->setNumberOfLoops(1);
    player_->play();
}

// Brings a block to the top as far as the content allows. With content six blocks high in a view
// four high, block 1 gets an offset of one block, but block 5 gets 6 - 4 = 2. Content that fits
// does not scroll.
void TRTravelTaskViewController::scrollTo(double contentHeight, int block) {
    const double H = height();
    const double offset = contentHeight <= H ? 0 : std::min(block * kBlockHeight, contentHeight - H);
    scrollViewTask->setContentOffset({0, offset}, true);
}

// Fills the block's expandView with rows and folds them open. Expects bExpand_ set by the caller
// and freshly collapsed blocks; a bad index or a task without things has no fold to wait for, so
// bExpand_ is released at once.
void TRTravelTaskViewController::expandTask(int p) {
    if (p < 0 || p >= taskCount()) {
        bExpand_ = false;
        return;
    }
    auto block = arrTaskView_[p];
    const int n = static_cast<int>(block->arrThingInfo.size());
    if (n == 0) {
        bExpand_ = false;
        return;
    }
    auto list = block->expandView;
    list->setFrame(ui::Rect(0, kBlockHeight, width(), n * kRowHeight));
    // Walks a copy of the child list, since each removal changes the list itself.
    for (auto sub : std::vector<std::shared_ptr<ui::View>>(list->subviews())) sub->removeFromSuperview();
    block->arrThingView.clear();
    for (int k = 0; k < n; ++k) {
        const auto& thing = block->arrThingInfo[k];
        auto row = TRThingView::create(ui::Rect(0, k * kRowHeight, width(), kRowHeight));
        if (k % 2 == 1) row->setBackgroundColor(ui::Color::rgb(245, 245, 245));
        row->delegate = std::static_pointer_cast<TRThingViewDelegate>(selfAs<TRTravelTaskViewController>());
        row->index = p;
        row->setTag(k);
        // The order matters: the strike line takes the width the text gave the label, and
        // setBFinish hides a clock only if setBRemind has already added it.
        row->setContentLabelText(thing->item_name.value_or(""));
        row->setBRemind(thing->remind_status);
        row->setBFinish(thing->finish_status);
        list->addSubview(row);
        block->arrThingView.push_back(row);
    }
    scrollTo(taskCount() * kBlockHeight + n * kRowHeight, p);
    std::weak_ptr<TRTravelTaskViewController> weak = selfAs<TRTravelTaskViewController>();
    ui::FoldTransition::run(arrTaskView_[p + 1], true, n, kFoldSeconds, ui::FoldTransition::Direction::Vertical,
                            [weak, p, n] {
                                auto self = weak.lock();
                                // The blocks may have been rebuilt with fewer tasks during the
                                // animation, so the index is checked again.
                                if (!self || p >= static_cast<int>(self->arrTaskView_.size())) return;
                                self->currentTaskView_ = self->arrTaskView_[p];
                                self->scrollViewTask->setContentSize(
                                    {self->width(), self->taskCount() * kBlockHeight + n * kRowHeight});
                                // Frames change only now: until the fold ends the blocks keep
                                // their collapsed geometry.
                                self->expandTaskViewFrame(p, n);
                                self->bExpand_ = false;
                            });
}

// Every block up to p contains the rows through nesting, so each must grow by their height.
// Opening task 1 with three rows makes blocks 0 and 1 taller by 3 * kRowHeight and moves block 2
// down by as much; later blocks ride along inside block 2.
void TRTravelTaskViewController::expandTaskViewFrame(int p, int things) {
    for (int i = 0; i <= p; ++i) {
        auto f = arrTaskView_[i]->frame();
        arrTaskView_[i]->setFrame(ui::Rect(f.minX(), f.minY(), f.width(), f.height() + things * kRowHeight));
    }
    // The next block moves below the rows.
    auto next = arrTaskView_[p + 1];
    auto f = next->frame();
    next->setFrame(ui::Rect(f.minX(), kBlockHeight + things * kRowHeight, f.width(), f.height()));
}

// Folds the rows of p away, then restores the collapsed geometry and calls then, which decides
// what happens next. bExpand_ is not touched here: the caller sets it before and must see that it
// is released from then on.
void TRTravelTaskViewController::collapseTask(int p, std::function<void()> then) {
    auto block = arrTaskView_[p];
    const int n = static_cast<int>(block->arrThingInfo.size());
    std::weak_ptr<TRTravelTaskViewController> weak = selfAs<TRTravelTaskViewController>();
    ui::FoldTransition::run(arrTaskView_[p + 1], false, n, kFoldSeconds, ui::FoldTransition::Direction::Vertical,
                            [weak, p, then = std::move(then)] {
                                auto self = weak.lock();
                                if (!self || p + 1 >= static_cast<int>(self->arrTaskView_.size())) return;
                                const int tasks = self->taskCount();
                                // The same frames that initTask gives, which undoes the growth
                                // made by expandTaskViewFrame.
                                for (int i = 0; i <= p; ++i) {
                                    auto b = self->arrTaskView_[i];
                                    b->setFrame(ui::Rect(0, i == 0 ? 0 : kBlockHeight, self->width(),
                                                         (tasks - i) * kBlockHeight));
                                }
                                auto list = self->arrTaskView_[p]->expandView;
                                for (auto sub : std::vector<std::shared_ptr<ui::View>>(list->subviews()))
                                    sub->removeFromSuperview();
                                list->setFrame(ui::Rect(0, kBlockHeight, self->width(), 0));
                                self->arrTaskView_[p]->arrThingView.clear();
                                auto next = self->arrTaskView_[p + 1];
                                auto f = next->frame();
                                next->setFrame(ui::Rect(0, kBlockHeight, f.width(), f.height()));
                                // Cleared before then runs, so that the callback starts with no
                                // task open.
                                self->currentTaskView_.reset();
                                then();
                            });
}

// Three cases: nothing is open, so p opens; p itself is open, so it closes; another task is open,
// so that one closes and p opens when its fold ends. bExpand_ turns further presses away until the
// sequence is over, though the sound still plays for them.
void TRTravelTaskViewController::singlePressedWith(int p) {
    play("tr_short.mp3");
    if (bExpand_) return;
    std::weak_ptr<TRTravelTaskViewController> weak = selfAs<TRTravelTaskViewController>();
    if (!currentTaskView_) {
        bExpand_ = true;
        // Rebuilding first reads the things again, so the rows show what the store now holds.
        redrawTaskView();
        expandTask(p);
        return;
    }
    const int c = currentTaskView_->tag();
    bExpand_ = true;
    if (c == p) {
        collapseTask(p, [weak, p] {
            auto self = weak.lock();
            if (!self) return;
            const double full = self->taskCount() * kBlockHeight;
            const double H = self->height();
            // Aims at the offset valid for the collapsed height, not for the taller content still
            // set.
            self->scrollViewTask->setContentOffset({0, H >= full ? 0 : std::min(p * kBlockHeight, full - H)}, true);
            // The content size shrinks only after a delay, leaving the scroll above its old range
            // to move in.
            ui::Animation::schedule(kContentResetDelay, [weak] {
                if (auto s = weak.lock()) s->scrollViewTask->setContentSize({s->width(), s->taskCount() * kBlockHeight});
            });
            self->bExpand_ = false;
        });
        return;
    }
    // The pressed task lies below the open rows; the open block is brought towards the top before
    // it folds.
    if (c < p) scrollTo(taskCount() * kBlockHeight + currentTaskView_->arrThingInfo.size() * kRowHeight, c);
    collapseTask(c, [weak, p] {
        auto self = weak.lock();
        if (!self) return;
        self->scrollViewTask->setContentSize({self->width(), self->taskCount() * kBlockHeight});
        self->redrawTaskView();
        // bExpand_ is still set from before the collapse; expandTask releases it, at the end of
        // its fold or at once for an empty task.
        self->expandTask(p);
    });
}

// A null thing opens the editor for adding, any other for changing that thing. The editor receives
// the screen's own records, not copies, so what it writes into them shows here before the store
// has accepted it; the failure paths of modifyThing and modifyTaskName rely on reading the store
// again.
void TRTravelTaskViewController::openEditor(int p, const std::shared_ptr<TRThingInfo>& thing) {
    if (p < 0 || p >= taskCount()) return;
    auto editor = std::make_shared<TRTaskEditViewController>();
    editor->taskInfo = arrTask_[p];
    editor->delegate = std::static_pointer_cast<TRTaskEditDelegate>(selfAs<TRTravelTaskViewController>());
    editor->index = p;
    editor->totalThingCount = static_cast<int>(arrTaskView_[p]->arrThingInfo.size());
    editor->progressLevel = computeProgress(arrTaskView_[p]->arrThingInfo);
    editor->strTitle = orderInfo ? orderInfo->inventory_name.value_or("") : "";
    if (thing) {
        editor->bUpdate = true;
        editor->thingInfo = thing;
    }
    pushIfOnTop(editor);
}

// The block has already set its bLongPressed and reports no further long press until
// returnToTaskEditVC clears it.
void TRTravelTaskViewController::longPressedWith(int p) {
    play("tr_long.mp3");
    openEditor(p, nullptr);
}

namespace {
// Takes the task before the thing, the reverse of the row delegate's calls. Null for an index out
// of range, which can happen when a stored index outlives a rebuild.
std::shared_ptr<TRThingInfo> thingAt(const std::vector<std::shared_ptr<TRTaskView>>& blocks, int task, int thing) {
    if (task < 0 || task >= static_cast<int>(blocks.size())) return nullptr;
    const auto& things = blocks[task]->arrThingInfo;
    if (thing < 0 || thing >= static_cast<int>(things.size())) return nullptr;
    return things[thing];
}
} // namespace

void TRTravelTaskViewController::singleClickThingView(int thing, int task) {
    // A row closes its own delete button without reporting the tap, so the button found here
    // belongs to another row; this tap only closes it.
    if (currentThingView_ && currentThingView_->bDeleteButtonShow()) {
        currentThingView_->resetFrame();
        currentThingView_.reset();
        return;
    }
    auto info = thingAt(arrTaskView_, task, thing);
    // A finished thing does not open the editor.
    if (info && !info->finish_status) openEditor(task, info);
}

void TRTravelTaskViewController::showThingView(int thing, int task) {
    if (task < 0 || task >= taskCount()) return;
    const auto& rows = arrTaskView_[task]->arrThingView;
    if (thing < 0 || thing >= static_cast<int>(rows.size())) return;
    // Keeps a single delete button showing: the row opened earlier slides back, unless it is the
    // very row reporting now.
    if (currentThingView_ && currentThingView_ != rows[thing]) currentThingView_->resetFrame();
    currentThingView_ = rows[thing];
}

// The reminders stop only once the finished state is stored; after a failed write they stay as
// they were.
void TRTravelTaskViewController::finishThingView(int thing, int task) {
    if (auto info = setFinished(thing, task, true)) {
        TRLocalPushService::stopLocalPush(*info);
        takeOver();
    }
}

// Sets the reminders going again from the record, likewise only after the store accepted it.
void TRTravelTaskViewController::undoneThingView(int thing, int task) {
    if (auto info = setFinished(thing, task, false)) TRLocalPushService::startPushWith(*info);
}

// Writes the new state and returns the record, or null if nothing was kept, in which case callers
// leave the reminders alone. The row has drawn its mark before calling, so a failed write must
// turn back both the record and the row.
std::shared_ptr<TRThingInfo> TRTravelTaskViewController::setFinished(int thing, int task, bool finished) {
    auto info = thingAt(arrTaskView_, task, thing);
    if (!info) return nullptr;
    info->finish_status = finished;
    if (!travelui::tellIfNotStored(TRSQLiteService::uploadTableItem(*info))) {
        // The mark goes back: the tick was not kept.
        info->finish_status = !finished;
        const auto& rows = arrTaskView_[task]->arrThingView;
        if (thing >= 0 && thing < static_cast<int>(rows.size())) rows[thing]->setBFinish(!finished);
        return nullptr;
    }
    // The record changed is the one in arrThingInfo, so the ring already counts it without another
    // read.
    arrTaskView_[task]->labelProgress->setProgress(computeProgress(arrTaskView_[task]->arrThingInfo), true);
    return info;
}

// Remembers which row is meant until the sheet is answered: iThingIndex_ holds the task and
// iThingtag_ the thing.
void TRTravelTaskViewController::deleteThingView(int thing, int task) {
    iThingIndex_ = task;
    iThingtag_ = thing;
    travelui::showDeleteSheet(*this,
                              std::static_pointer_cast<ui::ActionSheetDelegate>(selfAs<TRTravelTaskViewController>()),
                              localized("trip_Travel_TRTravelTaskViewController_01001", "确定删除该事项吗?"),
                              localized("trip_Travel_TRTravelTaskViewController_01002", "取消"),
                              localized("trip_Travel_TRTravelTaskViewController_01003", "确定"));
}

void TRTravelTaskViewController::clickedButtonAtIndex(ui::ActionSheet&, int index) {
    // Only button 0 goes on to delete; any other answer leaves everything as it is.
    if (index != 0) return;
    auto info = thingAt(arrTaskView_, iThingIndex_, iThingtag_);
    if (!info) return;
    // The store comes first, so a thing that could not be deleted keeps its reminders.
    if (!travelui::tellIfNotStored(TRSQLiteService::deleteTableItem(*info))) return;
    TRLocalPushService::stopLocalPush(*info);
    redrawTaskView();
    currentTaskView_.reset();
    // With no task open, this takes the opening branch and unfolds the same task with one row
    // fewer. If the last thing went, expandTask finds no rows and the task stays shut.
    singlePressedWith(iThingIndex_);
    takeOver();
}

void TRTravelTaskViewController::returnToTaskEditVC(int index) {
    if (index >= 0 && index < static_cast<int>(arrTaskView_.size())) arrTaskView_[index]->bLongPressed = false;
}

// Tries the new name on a copy, so that a failed write leaves the record shared with the editor
// unchanged.
void TRTravelTaskViewController::modifyTaskName(int index, const std::string& name) {
    if (index < 0 || index >= taskCount()) return;
    auto task = arrTask_[index];
    auto renamed = task->copy();
    renamed->plan_name = name;
    if (!travelui::tellIfNotStored(TRSQLiteService::uploadTableItem(*renamed))) {
        // Said once; the blocks show the stored tasks again and a preset stays a preset.
        if (orderInfo) arrTask_ = TRSQLiteService::inquireTableTask(orderInfo->inventory_id);
        redrawTaskView();
        return;
    }
    // The editor holds this record: it goes on from the name now stored.
    task->plan_name = name;
    // Swaps in the row as the store holds it; if the lookup yields no task, the record renamed
    // above stays in place.
    auto record = TRSQLiteService::inquireTable(TRSQLiteOperate::kTableTask, task->ID);
    if (auto stored = std::get_if<std::shared_ptr<TRTaskInfo>>(&record)) arrTask_[index] = *stored;
    // Just the title is set instead of rebuilding the blocks, so an open task stays open.
    arrTaskView_[index]->labelTitle->setText(arrTask_[index]->plan_name.value_or(""));
    takeOver();
}

void TRTravelTaskViewController::deleteTask(int index) {
    if (index < 0 || index >= taskCount()) return;
    auto task = arrTask_[index];
    if (currentTaskView_) {
        // Collapsed at once: the blocks are rebuilt below anyway.
        currentTaskView_.reset();
        bExpand_ = false;
    }
    // Read before the task is deleted, because its things are still needed afterwards to stop
    // their reminders.
    const auto things = TRSQLiteService::inquireTableThing(task->plan_id);
    if (!travelui::tellIfNotStored(TRSQLiteService::deleteTableItem(*task))) return;
    arrTask_.erase(arrTask_.begin() + index);
    for (const auto& thing : things) TRLocalPushService::stopLocalPush(*thing);
    currentTaskView_.reset();
    // Runs after the erase, so that block tags and positions in arrTask_ agree again.
    initTask();
    takeOver();
}

// Stores an edited thing, then reloads tasks and blocks so that row, ring and count come from the
// store. The index is not needed, since the record itself names its row.
void TRTravelTaskViewController::modifyThing(int, const std::shared_ptr<TRThingInfo>& thing) {
    if (!thing) return;
    if (!travelui::tellIfNotStored(TRSQLiteService::uploadTableItem(*thing))) {
        // The editor changed the shown record in place: the blocks are read again from the
        // store, and the reminders stay those of the stored thing.
        redrawTaskView();
        return;
    }
    if (orderInfo) arrTask_ = TRSQLiteService::inquireTableTask(orderInfo->inventory_id);
    redrawTaskView();
    // The old reminders go before the new ones are set, or a changed time would leave the earlier
    // reminder pending.
    TRLocalPushService::stopLocalPush(*thing);
    TRLocalPushService::startPushWith(*thing);
    takeOver();
}

// Like modifyThing, but a new thing has no earlier reminders to stop, and a failed write needs no
// redraw because the blocks never held it.
void TRTravelTaskViewController::addThing(int, const std::shared_ptr<TRThingInfo>& thing) {
    if (!thing) return;
    if (!travelui::tellIfNotStored(TRSQLiteService::addTableThingItem({thing}))) return;
    if (orderInfo) arrTask_ = TRSQLiteService::inquireTableTask(orderInfo->inventory_id);
    redrawTaskView();
    TRLocalPushService::startPushWith(*thing);
    takeOver();
}

void TRTravelTaskViewController::onAddTaskClick() {
    // The hint lies on the window and would otherwise cover the form.
    if (bShowHintView_) slideHint(false);
    auto form = std::make_shared<TRAddTaskViewController>();
    form->delegate = std::static_pointer_cast<TRAddTaskDelegate>(selfAs<TRTravelTaskViewController>());
    pushIfOnTop(form);
}

// Builds a task for this list, stores it and shows it; without an order there is no list to put it
// in, so nothing happens.
void TRTravelTaskViewController::addTask(const std::string& name) {
    if (!orderInfo) return;
    using namespace std::chrono;
    const int now = static_cast<int>(
        duration_cast<seconds>(foundation::Clock::current().wallNow().time_since_epoch()).count());
    auto task = std::make_shared<TRTaskInfo>();
    task->inventory_id = orderInfo->inventory_id;
    // The starting number for the id is the current time in seconds less 365 days.
    task->plan_id = TRSQLiteService::unusedId(TRSQLiteOperate::kTableTask, now - kSecondsPerYear);
    task->user_id = StringUtil::convertEmpty(User::sharedInstance()->userId());
    task->plan_name = name;
    if (!travelui::tellIfNotStored(TRSQLiteService::addTableTaskItem({task}))) return;
    arrTask_ = TRSQLiteService::inquireTableTask(orderInfo->inventory_id);
    redrawTaskView();
    takeOver();
    // Scrolls to the end, where six blocks in a view four high give an offset of two; a list that
    // fits stays at 0.
    const double end = taskCount() * kBlockHeight - height();
    scrollViewTask->setContentOffset({0, end > 0 ? end : 0}, true);
}

// Turns a preset list into the user's own after a stored change. The first success clears
// is_preinstall, so later calls return at once; callers can therefore call it after any change
// without checking.
void TRTravelTaskViewController::takeOver() {
    if (!orderInfo || !orderInfo->is_preinstall) return;
    // A full copy, because three fields change before the write is known to have succeeded.
    const TROrderInfo before = *orderInfo;
    const std::string userId = User::sharedInstance()->userId();
    // An empty user id is recorded as absent, not as an empty text.
    orderInfo->user_id = userId.empty() ? std::nullopt : std::optional<std::string>(userId);
    orderInfo->is_preinstall = false;
    orderInfo->last_syn_date = "my";
    auto d = delegate.lock();
    // The list and the fresh copy of its preset in one transaction: a kill between the two
    // would leave the preset gone for good.
    const bool stored = TRSQLiteService::inTransaction([&] {
        TRSQLiteService::uploadTableItem(*orderInfo);
        if (d) d->initPreOrder();
    });
    // Not stored: still the preset, so the next change tries again.
    if (!travelui::tellIfNotStored(stored)) *orderInfo = before;
    // Told in either case, after orderInfo has settled on its new or its restored state.
    if (d) d->updateOrderInfo();
}

void TRTravelTaskViewController::showHintView() { slideHint(!bShowHintView_); }

// Moves the panel in or out; without a window it does nothing and leaves the flags alone.
// isAnimationRunning_ blocks backPrePage for the length of the slide, while bShowHintView_ changes
// only when the slide ends.
void TRTravelTaskViewController::slideHint(bool in) {
    auto window = view()->window();
    if (!window || !hindView) return;
    isAnimationRunning_ = true;
    std::weak_ptr<TRTravelTaskViewController> weak = selfAs<TRTravelTaskViewController>();
    auto f = hindView->frame();
    if (in) {
        // Added before the slide starts, since a panel outside the window would not be seen
        // moving.
        window->addSubview(hindView);
        ui::Animation::animate(
            kHintSlideSeconds, [&] { hindView->setFrame(ui::Rect(0, 0, f.width(), f.height())); },
            [weak](bool) {
                if (auto s = weak.lock()) {
                    s->bShowHintView_ = true;
                    s->isAnimationRunning_ = false;
                }
            });
    } else {
        ui::Animation::animate(
            kHintSlideSeconds, [&] { hindView->setFrame(ui::Rect(width(), 0, f.width(), f.height())); },
            [weak](bool) {
                if (auto s = weak.lock()) {
                    // Taken off only at the end of the slide, so that the way out is visible.
                    s->hindView->removeFromSuperview();
                    s->bShowHintView_ = false;
                    s->isAnimationRunning_ = false;
                }
            });
    }
}
