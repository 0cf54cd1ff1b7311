#pragma once
// One health tip in full: title, date, source and text, fetched by the tip's id; hidden until
// the reply arrives. "分享" hands the title, the text's start and the channel's line to the
// share panel, from whatever tip the screen holds at that moment. A failed request shows its
// text in an alert whose dismissal closes the screen.
#include <memory>
#include <string>

#include "classes/health/HealthMessage.h"
#include "classes/health/HealthyGardenScreen.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

class HealthyGardenDetailViewController : public HealthyGardenScreen {
public:
    // Longer texts are cut to this many characters in a share.
    static constexpr std::size_t kShareTextLength = 25;

    HealthyGardenDetailViewController() : HealthyGardenScreen("HealthyGardenDetailViewController") {}
    std::string className() const override { return "HealthyGardenDetailViewController"; }

    const HealthMessage& healthMessage() const { return healthMessage_; }
    void setHealthMessage(HealthMessage m) { healthMessage_ = std::move(m); }

    void viewDidLoad() override;
    void shareClick();
    // "title:text...line", the text cut to kShareTextLength characters when it has as many.
    static std::string shareText(const HealthMessage& m);

    std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_; }
    std::shared_ptr<ui::Label> releaseTime() const { return releaseTime_; }
    std::shared_ptr<ui::Label> from() const { return from_; }
    std::shared_ptr<ui::TextView> messageTextView() const { return messageTextView_; }

private:
    void showContent(bool shown);

    HealthMessage healthMessage_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> releaseTime_;
    std::shared_ptr<ui::Label> from_;
    std::shared_ptr<ui::TextView> messageTextView_;
    std::shared_ptr<ui::ImageView> sprliteImage_;
};
