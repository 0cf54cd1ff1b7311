#pragma once
// The one way the client shares a text: a dimmed backdrop over the root screen with a sheet
// sliding up from the bottom, one button per target (Weibo, WeChat chat, WeChat moments, SMS,
// mail, or the opener's own list). The chosen target gets the text unchanged; the panel stays
// open until a touch on the backdrop (or the floating board) closes it. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "classes/web/ShareModel.h"
#include "platform/device/MailComposer.h"
#include "platform/device/SmsComposer.h"
#include "platform/ui/View.h"

namespace ui {
class ViewController;
}

class COShareView : public ui::View,
                    public device::MailComposerDelegate,
                    public device::SmsComposerDelegate {
public:
    static constexpr double kSlideDuration = 0.25;

    std::string className() const override { return "COShareView"; }

    // The usual entries: a panel over the root screen, with the five standard targets around
    // one text, or with the opener's targets.
    static std::shared_ptr<COShareView> showShareViewContent(const std::string& content);
    static std::shared_ptr<COShareView> showShareViewModelItems(const std::vector<ShareModel>& items);
    static std::shared_ptr<COShareView> initWithContent(const std::string& content);
    static std::shared_ptr<COShareView> initWithModelItems(const std::vector<ShareModel>& items);

    // The five standard targets, names read from the strings table now.
    static std::vector<ShareModel> standardItems(const std::string& content);

    void addToRootView();
    void dismissAnimation();
    void shareEnter(int index);

    void shareSinaWeibo(const std::string& text);
    void shareTencenttWeixin(const std::string& text, int scene);
    void shareAppleSMS(const std::string& text);
    void shareAppleMail(const std::string& text);

    int shareWay() const { return shareWay_; }
    const std::string& shareContent() const { return shareContent_; }
    const std::vector<ShareModel>& arrayItems() const { return arrayItems_; }
    std::shared_ptr<ui::View> shareItemBG() const { return shareItemBG_; }

    void touchesEnded(const ui::Touches& touches) override;
    void mailComposeDidFinish(device::MailComposer& composer, device::MailComposeResult result) override;
    void messageComposeDidFinish(device::SmsComposer& composer, device::MessageComposeResult result) override;

    explicit COShareView(ui::Rect frame);

private:
    static std::shared_ptr<ui::ViewController> rootScreen();
    void initData();
    void initView();

    int shareWay_ = 0;
    std::string shareContent_;
    std::vector<ShareModel> arrayItems_;
    std::shared_ptr<ui::View> shareItemBG_;
};
