#pragma once
// The feedback screen: an opinion and two contacts for the answer, sent as typed (the host
// decides what it accepts). While the opinion travels a grey overlay says so; after success it
// thanks the traveller and the screen closes itself; a refusal keeps the inputs for another try.
#include <memory>
#include <string>

#include "classes/screens/MyNavigationViewController.h"
#include "classes/shell/feedback/FeedbackMessage.h"
#include "platform/ui/TextView.h"

namespace ui {
class Label;
}

class FeedbackSuccessView;

class FeedbackViewController : public MyNavigationViewController, public ui::TextViewDelegate {
public:
    explicit FeedbackViewController(std::string nibName = "FeedbackViewController");
    std::string className() const override { return "FeedbackViewController"; }

    void viewDidLoad() override;
    void OKBtnClicked(ui::View* sender);
    void bagroundBtnClicked(ui::View* sender);
    void saveSussess();

    // Opinion.
    void didChange(ui::TextView& t) override;
    bool shouldChangeText(ui::TextView& t, ui::TextRange range, const std::string& text) override;
    void didBeginEditing(ui::TextView& t) override;
    // Contact fields.
    void didBeginEditing(ui::TextField& f) override;

    std::shared_ptr<ui::Label> titleLab() const { return titleLab_; }
    std::shared_ptr<ui::TextView> textView() const { return textView_; }
    std::shared_ptr<ui::Label> textViewPlaceholder() const { return textViewPlaceholder_; }
    std::shared_ptr<ui::TextField> writeSubText1() const { return writeSubText1_; }
    std::shared_ptr<ui::TextField> writeSubText2() const { return writeSubText2_; }
    std::shared_ptr<ui::Button> OKButton() const { return OKButton_; }
    std::shared_ptr<FeedbackSuccessView> feedbackSuccessView() const { return feedbackSuccessView_; }
    const FeedbackMessage& feedbackMessage() const { return feedbackMessage_; }

private:
    void showKeyboardWindowButtons(bool shown);

    std::shared_ptr<ui::Label> titleLab_;
    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::Label> textViewPlaceholder_;
    std::shared_ptr<ui::Label> writeTitleLab_;
    std::shared_ptr<ui::Label> writeSubLab1_;
    std::shared_ptr<ui::Label> writeSubLab2_;
    std::shared_ptr<ui::TextField> writeSubText1_;
    std::shared_ptr<ui::TextField> writeSubText2_;
    std::shared_ptr<ui::Button> OKButton_;
    std::shared_ptr<FeedbackSuccessView> feedbackSuccessView_;
    FeedbackMessage feedbackMessage_;
};
