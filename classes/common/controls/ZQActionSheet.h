#pragma once
// The system's own bottom sheet: a panel sliding up from the bottom edge with a 44-point header
// (cancel on the left, an optional title, confirm on the right) over the caller's content views
// (as a rule a picker). The rest of the window is dimmed and swallows touches. Header buttons
// carry their index as tag, numbered in order of creation: cancel first when shown, then
// confirm; so a confirm-only sheet reports index 0.
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

class ZQActionSheet;

class ZQActionSheetDelegate {
public:
    virtual ~ZQActionSheetDelegate() = default;
    virtual void actionSheet(ZQActionSheet& /*sheet*/, int /*buttonIndex*/) {}
    // The confirm button was pressed while it had index 1.
    virtual void didClickOnDestructiveButton() {}
    virtual void didClickOnCancelButton() {}
};

class ZQActionSheet : public ui::View {
public:
    static constexpr double kHeaderHeight = 44;
    static constexpr double kAnimationDuration = 0.25;

    ZQActionSheet(const std::string& title, const std::shared_ptr<ZQActionSheetDelegate>& delegate, bool showCancel,
                  bool showConfirm);
    std::string className() const override { return "ZQActionSheet"; }

    void addContentView(const std::shared_ptr<ui::View>& view);
    // Always shown over the root screen of the application's window, bars included.
    void showInView(const std::shared_ptr<ui::View>& view);
    void clickOnButtonWith(ui::Button& button);
    // As if the confirm button of a two-button sheet were pressed: index 1.
    void done();
    void hideMe();
    // A row of a sheet's picker as the booking pages draw it: the text centred in bold 18 on a
    // clear background, `width` wide and 36 high.
    static std::shared_ptr<ui::View> pickerRowLabel(const std::string& text, double width = 320);

    // The dimmed area swallows touches.
    void touchesBegan(const ui::Touches&) override {}
    void touchesEnded(const ui::Touches&) override {}

    std::shared_ptr<ui::View> backGroundView() const { return backGroundView_; }
    std::shared_ptr<ui::View> headerView() const { return headerView_; }
    std::shared_ptr<ui::View> bodyView() const { return bodyView_; }
    int postionIndexNumber() const { return postionIndexNumber_; }
    bool isHadTitle() const { return isHadTitle_; }
    bool isHadDestructionButton() const { return isHadDestructionButton_; }
    bool isHadCancelButton() const { return isHadCancelButton_; }
    double zqActionSheetHeight() const { return zqActionSheetHeight_; }
    void setDelegate(const std::shared_ptr<ZQActionSheetDelegate>& d) { delegate_ = d; }

    // Children join the view once it is owned (the platform links a child to its parent through
    // the parent's shared handle), that is when the view itself is placed.
    void didMoveToSuperview() override;

private:
    void createHeaderViewWithTitle(const std::string& title, bool showCancel, bool showConfirm);
    void creatTitleLabelWith(const std::string& title, ui::View& superview);
    void creatCancelButtonWith(ui::View& superview);
    void creatDestructiveButtonWith(ui::View& superview);
    std::shared_ptr<ui::Button> headerButton(ui::Rect frame, const std::string& title);

    std::shared_ptr<ui::View> backGroundView_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::View> bodyView_;
    int postionIndexNumber_ = 0;
    bool isHadTitle_ = false;
    bool isHadDestructionButton_ = false;
    bool isHadCancelButton_ = false;
    double zqActionSheetHeight_ = 0;
    std::weak_ptr<ZQActionSheetDelegate> delegate_;
};
