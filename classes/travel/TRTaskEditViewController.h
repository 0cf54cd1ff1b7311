#pragma once
// The thing editor: adds a thing to a task or edits one, and renames or deletes the task. It
// shows the list's name as title, the task's name (editable on request), its progress ring and
// number of things, the thing's name, a reminder switch with the reminder's time and four
// advance reminders (15 min, 30 min, 1 h, 1 day), each enabled only while its moment lies
// ahead. It writes nothing itself: the result goes to its delegate, the list screen.
#include <array>
#include <memory>
#include <string>

#include "classes/common/controls/ZQActionSheet.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressRing.h"
#include "platform/ui/Switch.h"

class TRTaskInfo;
class TRThingInfo;

class TRTaskEditDelegate {
public:
    virtual ~TRTaskEditDelegate() = default;
    virtual void returnToTaskEditVC(int index) = 0;
    virtual void modifyTaskName(int index, const std::string& name) = 0;
    virtual void deleteTask(int index) = 0;
    virtual void addThing(int index, const std::shared_ptr<TRThingInfo>& thing) = 0;
    virtual void modifyThing(int index, const std::shared_ptr<TRThingInfo>& thing) = 0;
};

class TRTaskEditViewController : public MyNavigationViewController,
                                 public ZQActionSheetDelegate,
                                 public ui::ActionSheetDelegate {
public:
    static constexpr double kWakePanelY = 260, kPickerHeight = 246, kPickerLead = 1800;
    // Advance reminder k (1..4) lies this many seconds before the reminder.
    static constexpr std::array<int, 4> kPreOffsets = {900, 1800, 3600, 86400};

    TRTaskEditViewController();
    std::string className() const override { return "TRTaskEditViewController"; }
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldReturn(ui::TextField& field) override;
    void didBeginEditing(ui::TextField& field) override;
    void actionSheet(ZQActionSheet& sheet, int buttonIndex) override;
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;

    void onEditClick();
    void onSwitchClick();
    void onDateTimeClick();
    void onPreClick(int k);
    void onDeleteClick();
    void onSingleTap();
    void saveThing();
    void compareDate(foundation::WallTime d);
    // The code text of the chosen advance reminders: "0" for none, else "1-3" and so on.
    std::string beforeDateText() const;
    bool preSelected(int k) const { return bPreSelected_[k - 1]; }

    std::shared_ptr<TRTaskInfo> taskInfo;
    std::shared_ptr<TRThingInfo> thingInfo;
    bool bUpdate = false;
    int index = 0;
    int totalThingCount = 0;
    double progressLevel = 0;
    std::string strTitle;
    std::weak_ptr<TRTaskEditDelegate> delegate;

    std::shared_ptr<ui::TextField> textFieldTask, textFieldThing;
    std::shared_ptr<ui::Label> labelTotalThing;
    std::shared_ptr<ui::ProgressRing> progressLabel, progressInitLabel;
    std::shared_ptr<ui::Switch> switchControl;
    std::shared_ptr<ui::View> viewWake;
    std::shared_ptr<ui::Button> buttonDateTime;
    std::array<std::shared_ptr<ui::Button>, 4> buttonPre;
    std::shared_ptr<ui::DatePicker> datePicker;
    const std::string& strDateTime() const { return strDateTime_; }

private:
    void sendRename();
    void showPreImage(int k, bool checked);
    void showWake(bool on);
    std::string strDateTime_;
    std::array<bool, 4> bPreSelected_{};
    bool bDelete_ = false;
    std::shared_ptr<ZQActionSheet> sheet_;
};
