#pragma once
// One travel list: its tasks as a chain of coloured blocks (block i holds every later block,
// 150 points below its own header), each with a progress ring over its finished things. A tap
// folds a block open to its thing rows (one at a time; taps during a fold are dropped), a long
// press opens the thing editor for a new thing, "+" the new-task form, and the tips button
// slides a help panel over the window (shown by itself on the first visit, and taken off the
// window when the screen leaves). Every change goes to the store at once, keeps the thing
// reminders in step, and the first change of a preset list makes it the traveller's own.
#include <memory>
#include <vector>

#include "classes/screens/MyNavigationViewController.h"
#include "classes/travel/TRAddTaskViewController.h"
#include "classes/travel/TRTaskEditViewController.h"
#include "classes/travel/TRTaskView.h"
#include "classes/travel/TRThingView.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ScrollView.h"

class TROrderInfo;
class TRTaskInfo;

namespace device {
class AudioPlayer;
}

class TRTravelTaskDelegate {
public:
    virtual ~TRTravelTaskDelegate() = default;
    // A preset was taken over: run inside the transaction that stores it, seeds the preset now
    // missing; then the lists are read again.
    virtual void initPreOrder() = 0;
    virtual void updateOrderInfo() = 0;
};

class TRTravelTaskViewController : public MyNavigationViewController,
                                   public TRTaskViewDelegate,
                                   public TRThingViewDelegate,
                                   public TRTaskEditDelegate,
                                   public TRAddTaskDelegate,
                                   public ui::ActionSheetDelegate {
public:
    static constexpr double kBlockHeight = 150, kRowHeight = 44, kFoldSeconds = 0.5, kHintSlideSeconds = 0.4,
                            kHintDelay = 0.5, kContentResetDelay = 0.3;

    TRTravelTaskViewController();
    std::string className() const override { return "TRTravelTaskViewController"; }
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void backPrePage(ui::View* sender) override;

    // Blocks.
    void singlePressedWith(int index) override;
    void longPressedWith(int index) override;
    // Thing rows.
    void singleClickThingView(int thing, int task) override;
    void showThingView(int thing, int task) override;
    void deleteThingView(int thing, int task) override;
    void finishThingView(int thing, int task) override;
    void undoneThingView(int thing, int task) override;
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    // Editor and new-task form.
    void returnToTaskEditVC(int index) override;
    void modifyTaskName(int index, const std::string& name) override;
    void deleteTask(int index) override;
    void addThing(int index, const std::shared_ptr<TRThingInfo>& thing) override;
    void modifyThing(int index, const std::shared_ptr<TRThingInfo>& thing) override;
    void addTask(const std::string& name) override;

    void onAddTaskClick();
    void showHintView();
    static double computeProgress(const std::vector<std::shared_ptr<TRThingInfo>>& things);

    std::shared_ptr<TROrderInfo> orderInfo;
    std::weak_ptr<TRTravelTaskDelegate> delegate;
    std::shared_ptr<ui::ScrollView> scrollViewTask;
    std::shared_ptr<ui::View> hindView;
    const std::vector<std::shared_ptr<TRTaskInfo>>& arrTask() const { return arrTask_; }
    const std::vector<std::shared_ptr<TRTaskView>>& arrTaskView() const { return arrTaskView_; }
    std::shared_ptr<TRTaskView> currentTaskView() const { return currentTaskView_; }
    bool bShowHintView() const { return bShowHintView_; }
    bool isAnimationRunning() const { return isAnimationRunning_; }

private:
    void initTask();
    void redrawTaskView();
    void expandTask(int p);
    void collapseTask(int p, std::function<void()> then);
    void expandTaskViewFrame(int p, int things);
    void scrollTo(double contentHeight, int block);
    void takeOver();
    // Stores the thing's done state and moves its task's ring; nothing when there is no such thing.
    std::shared_ptr<TRThingInfo> setFinished(int thing, int task, bool finished);
    void openEditor(int p, const std::shared_ptr<TRThingInfo>& thing);
    void play(const std::string& clip);
    void slideHint(bool in);
    int taskCount() const { return static_cast<int>(arrTask_.size()); }
    double width();
    double height();

    std::vector<std::shared_ptr<TRTaskInfo>> arrTask_;
    std::vector<std::shared_ptr<TRTaskView>> arrTaskView_;
    std::shared_ptr<TRTaskView> currentTaskView_;
    std::shared_ptr<TRThingView> currentThingView_;
    bool bExpand_ = false, bShowHintView_ = false, isAnimationRunning_ = false;
    int iThingIndex_ = 0, iThingtag_ = 0;
    std::shared_ptr<device::AudioPlayer> player_;
};
