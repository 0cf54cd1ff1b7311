#pragma once
// The platform's action sheet: the destructive button first (index 0) when there is one, the
// other buttons after it, the cancel button last.
#include <memory>
#include <vector>

#include "platform/ui/Alert.h"

namespace ui {

class ActionSheet;

class ActionSheetDelegate : public AlertDelegateOf<ActionSheet> {};

enum class ActionSheetStyle { Automatic, Default, BlackTranslucent, BlackOpaque };

class ActionSheet : public AlertWithDelegate<ActionSheet, ActionSheetDelegate> {
public:
    ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate, const std::string& cancelButtonTitle,
                const std::string& destructiveButtonTitle, std::vector<std::string> otherButtonTitles = {});
    ActionSheet() = default;
    std::string className() const override { return "ActionSheet"; }

    int destructiveButtonIndex() const { return destructiveIndex_; }
    void setDestructiveButtonIndex(int i) { destructiveIndex_ = i; }
    int firstOtherButtonIndex() const;
    ActionSheetStyle actionSheetStyle() const { return style_; }
    void setActionSheetStyle(ActionSheetStyle s) { style_ = s; }

    // Shows the sheet over a view (the view only places it on the platform).
    void showInView(const std::shared_ptr<View>& view);
    std::shared_ptr<View> shownInView() const { return inView_.lock(); }


private:
    int destructiveIndex_ = -1;
    ActionSheetStyle style_ = ActionSheetStyle::Automatic;
    std::weak_ptr<View> inView_;
};

} // namespace ui
