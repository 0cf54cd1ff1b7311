#pragma once
// The goods-description editor: a multi-line field started from the form's text; confirm hands
// the text back trimmed of blanks and tabs at both ends (line breaks stay) and closes; back
// hands nothing. Return ends editing instead of breaking the line; the length the hint names
// is the form's check, not the editor's. The view rises 70 points while the keyboard is up.
#include <memory>
#include <string>

#include "classes/express/DeliveryObjectDescriptionViewControllerDelegate.h"
#include "classes/common/controls/TapOutsideButtons.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

class DeliveryObjectDescriptionViewController : public MyNavigationViewController, public ui::TextViewDelegate {
public:
    static constexpr double kKeyboardLift = 70;

    explicit DeliveryObjectDescriptionViewController(std::string nibName = "DeliveryObjectDescriptionViewController");
    std::string className() const override { return "DeliveryObjectDescriptionViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void keyboardWillShow(const foundation::Notification& n) override;
    void keyboardWillHide(const foundation::Notification& n) override;
    bool shouldChangeText(ui::TextView& t, ui::TextRange range, const std::string& text) override;
    void confirmButtonClick();
    void toHideKeyborad();

    void setObjectDecription(std::string text) { objectDecription_ = std::move(text); }
    const std::string& objectDecription() const { return objectDecription_; }
    void setDelegate(std::weak_ptr<DeliveryObjectDescriptionViewControllerDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<ui::TextView> desciptionTextView() const { return desciptionTextView_; }
    std::shared_ptr<ui::Label> abstractLabel() const { return abstractLabel_; }
    std::shared_ptr<ui::Button> confirmButton() const { return confirmButton_; }
    ui::Rect oriFrame() const { return oriFrame_; }

private:
    std::string objectDecription_;
    std::weak_ptr<DeliveryObjectDescriptionViewControllerDelegate> delegate_;
    ui::Rect oriFrame_;
    std::shared_ptr<ui::Label> abstractLabel_;
    std::shared_ptr<ui::TextView> desciptionTextView_;
    std::shared_ptr<ui::Button> confirmButton_;
    std::shared_ptr<TapOutsideButtons> tapFilter_ = std::make_shared<TapOutsideButtons>();
};
