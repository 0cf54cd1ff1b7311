#pragma once
// The end of a taxi booking: the booking number, a share text, a hint with two links (the
// traveller's bookings, the taxi partner's hotline). Back returns to the taxi home, past the form.
#include <memory>
#include <string>

#include "classes/common/controls/RichTextLabel.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Label.h"

class BookTaxiSuccessVC : public MyNavigationViewController,
                          public RichTextLabelDelegate,
                          public ui::ActionSheetDelegate {
public:
    static constexpr const char* kBookingsLink = "lanyu://taxi/bookings";
    static constexpr const char* kHotlineLink = "lanyu://taxi/hotline";
    // The taxi partner's round-the-clock line, as shown and as dialled.
    static constexpr const char* kHotline = "400-100-6060";
    static constexpr const char* kHotlineDial = "4001006060";

    explicit BookTaxiSuccessVC(std::string nibName = "BookTaxiSuccessVC");
    std::string className() const override { return "BookTaxiSuccessVC"; }

    void viewDidLoad() override;
    void backPrePage(ui::View* sender) override;
    void share();
    void phoneCallClick();
    void richTextLabelClickLink(RichTextLabel& label, const std::string& url) override;
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;

    static std::string shareText();
    std::shared_ptr<ui::Label> lorderNumber() const { return lorderNumber_; }
    std::shared_ptr<RichTextLabel> hint() const { return hint_; }

private:
    std::shared_ptr<ui::Label> lorderNumber_, ltitleHit_;
    std::shared_ptr<RichTextLabel> hint_;
};
