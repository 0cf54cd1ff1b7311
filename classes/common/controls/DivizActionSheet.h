#pragma once
// A general frame on the platform's action sheet: a 44-point bar with cancel, title and confirm
// over an empty content view of the requested height, into which the caller puts its own
// controls. Blank buttons make the platform sheet tall enough.
#include <memory>
#include <string>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"

class DivizActionSheetDelegate {
public:
    virtual ~DivizActionSheetDelegate() = default;
    virtual void toEnter() {}
};

class DivizActionSheet : public ui::ActionSheet {
public:
    static constexpr int kBarTag = 200;
    static constexpr int kCancelTag = 201;
    static constexpr int kConfirmTag = 202;
    static constexpr int kTitleTag = 203;
    static constexpr int kContentTag = 322;

    DivizActionSheet(unsigned height, const std::string& sheetTitle);
    std::string className() const override { return "DivizActionSheet"; }

    // The sheet height step for a content height: 84 to 434 by 50, or 484.
    static double getDivizActionSheetLine(double contentHeight);
    static void clearDivizActionView() {}

    void setTitleButton(const std::string& title);
    void showBarLeftButton(bool left, bool right);
    // 0 cancel, 1 confirm, 2 title; none for any other number.
    std::shared_ptr<ui::Button> getButtonAdIndex(int index) const;
    std::shared_ptr<ui::View> getDivizActionBaseView() const;
    void hiddenOtherUI();
    void done();
    void docancel();

    std::shared_ptr<ui::View> view() const { return view_; }
    std::shared_ptr<ui::View> toolBar() const { return toolBar_; }
    bool rightButtonClickHidden() const { return rightButtonClickHidden_; }
    void setRightButtonClickHidden(bool h) { rightButtonClickHidden_ = h; }
    void setMyDelegate(const std::shared_ptr<DivizActionSheetDelegate>& d) { myDelegate_ = d; }

protected:
    // Children join the sheet once it is owned (the platform links a child to its parent through
    // the parent's shared handle): when it is presented, or when a caller reaches for them.
    void notifyWillPresent() override;

private:
    void attachChildren();
    std::shared_ptr<ui::View> myToolBarCustom(ui::Rect frame);
    void myToolBarAddBut(ui::View& bar);

    std::shared_ptr<ui::View> view_;
    std::shared_ptr<ui::View> toolBar_;
    std::shared_ptr<ui::Button> cancel_, confirm_, title_;
    bool rightButtonClickHidden_ = false;
    std::weak_ptr<DivizActionSheetDelegate> myDelegate_;
};
