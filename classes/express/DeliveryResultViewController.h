#pragma once
// The submission result: the new waybill number and a text whose two links lead to the list of
// applications and to the service hotline. The links' targets are two fixed in-app addresses,
// written into the text and compared whole, so nothing in the text can lead elsewhere.
#include <memory>
#include <string>

#include "classes/common/controls/RichTextLabel.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Label.h"

class DeliveryResultViewController : public MyNavigationViewController,
                                     public RichTextLabelDelegate,
                                     public ui::ActionSheetDelegate {
public:
    static constexpr const char* kMyExpressesLink = "lanyu://express/myexpresses";
    static constexpr const char* kHotlineLink = "lanyu://express/hotline";

    explicit DeliveryResultViewController(std::string nibName = "DeliveryResultViewController");
    std::string className() const override { return "DeliveryResultViewController"; }

    void viewDidLoad() override;
    void richTextLabelClickLink(RichTextLabel& label, const std::string& url) override;
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void phoneCallClick();

    // The result text with both links, in the interface language.
    static std::string descriptionText();

    void setOrderNumber(std::string no) { orderNumber_ = std::move(no); }
    const std::string& orderNumber() const { return orderNumber_; }
    std::shared_ptr<ui::Label> remindLabel() const { return remindLabel_; }
    std::shared_ptr<ui::Label> numberLabel() const { return numberLabel_; }
    std::shared_ptr<RichTextLabel> descriptionView() const { return descriptionView_; }

private:
    std::string orderNumber_;
    std::shared_ptr<ui::Label> remindLabel_, numberLabel_;
    std::shared_ptr<RichTextLabel> descriptionView_;
};
