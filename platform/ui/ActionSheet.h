#pragma once
// The platform's action sheet: the destructive button first (index 0) when there is one, the
// other buttons after it, the cancel button last.
#include <memory>
#include <vector>

#include "platform/ui/Alert.h"

namespace ui {

class ActionSheet;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void clickedButtonAtIndex(ActionSheet& /*s*/, int /*index*/) {}
    virtual void willPresent(ActionSheet& /*s*/) {}
    virtual void didPresent(ActionSheet& /*s*/) {}
    virtual void willDismiss(ActionSheet& /*s*/, int /*index*/) {}
    virtual void didDismiss(ActionSheet& /*s*/, int /*index*/) {}
};

enum class ActionSheetStyle { Automatic, Default, BlackTranslucent, BlackOpaque };

class ActionSheet : public Alert {
public:
    ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate, const std::string& cancelButtonTitle,
                const std::string& destructiveButtonTitle, std::vector<std::string> otherButtonTitles = {});
    ActionSheet() = default;
    std::string className() const override { return "ActionSheet"; }

    std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ActionSheetDelegate>& d) { delegate_ = d; }
    int destructiveButtonIndex() const { return destructiveIndex_; }
    void setDestructiveButtonIndex(int i) { destructiveIndex_ = i; }
    int firstOtherButtonIndex() const;
    ActionSheetStyle actionSheetStyle() const { return style_; }
    void setActionSheetStyle(ActionSheetStyle s) { style_ = s; }

    // Shows the sheet over a view (the view only places it on the platform).
    void showInView(const std::shared_ptr<View>& view);
    std::shared_ptr<View> shownInView() const { return inView_.lock(); }

protected:
    void notifyWillPresent() override;
    void notifyDidPresent() override;
    void notifyClicked(int index) override;
    void notifyWillDismiss(int index) override;
    void notifyDidDismiss(int index) override;

private:
    std::weak_ptr<ActionSheetDelegate> delegate_;
    int destructiveIndex_ = -1;
    ActionSheetStyle style_ = ActionSheetStyle::Automatic;
    std::weak_ptr<View> inView_;
};

} // namespace ui
