/*
 * Lays out a share sheet from a list of items and sends a tapped item's text to the channel its
 * name stands for. Both init functions fill the data first and then call initData() and initView()
 * in that order, because the buttons are built from arrayItems_. A tap travels from the button's
 * index through shareEnter() to ShareChannels, which also gets this view as the delegate for SMS
 * and mail, so their results come back here and are handed on.
 */
#include "classes/web/COShareView.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/controls/UIButtonCustom.h"
#include "classes/web/ShareChannels.h"
#include "platform/sdk/WeChat.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {
struct Target {
    const char* key;
    const char* name;
    const char* image;
};
constexpr Target kTargets[] = {
    {"common_components_share_COMShareModalVC_0100", "新浪微博", "xinlang72.png"},
    {"common_components_share_COMShareModalVC_0101", "微信", "weixin72.png"},
    {"common_components_share_COMShareModalVC_0114", "微信朋友圈", "wechat_c.png"},
    {"common_components_share_COMShareModalVC_0102", "短信", "sms72.png"},
    {"common_components_share_COMShareModalVC_0103", "邮件", "mail72.png"},
};
// Each value is a position in kTargets: kSms is 3 and picks the fourth row. A row moved or
// inserted there needs the same change here, or shareEnter() compares with the wrong name.
enum TargetIndex { kWeibo, kWeChat, kMoments, kSms, kMail };

std::string targetName(int i) { return localized(kTargets[i].key, kTargets[i].name); }

void notify(const char* key, const char* text) { Notify::showAlertDialog({}, localized(key, text)); }

// The entries are matched to the fields of ShareChannels::Texts by position, so their order must
// not change on its own.
const ShareChannels::Texts kPanelTexts = {
    {"common_components_share_COMShareModalVC_0106", "您还未安装新浪微博"},
    {"common_components_share_COMShareModalVC_0107", "您还未安装微信客户端！"},
    {"common_components_share_COMShareModalVC_0113", "设备不支持短信功能"},
    {"common_components_share_COMShareModalVC_0108", "设备不支持邮件功能或者邮件未配置"},
    {"common_components_share_COMShareModalVC_0109", "用户取消发送"},
    {"common_components_share_COMShareModalVC_0110", "已保存"},
    {"common_components_share_COMShareModalVC_0111", "已发送"},
    {"common_components_share_COMShareModalVC_0112", "发送失败"},
};
constexpr int kColumns = 4;
constexpr double kMaxContentHeight = 322;
} // namespace

COShareView::COShareView(ui::Rect frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::black().withAlpha(0.5));
}

// The key window is asked only when the application delegate gives no window. The result is null
// when there is no window at all, and callers have to allow for that.
std::shared_ptr<ui::ViewController> COShareView::rootScreen() {
    std::shared_ptr<ui::Window> window;
    if (auto d = ui::Application::shared().delegate()) window = d->window();
    if (!window) window = ui::Application::shared().keyWindow();
    return window ? window->rootViewController() : nullptr;
}

std::vector<ShareModel> COShareView::standardItems(const std::string& content) {
    std::vector<ShareModel> items;
    for (int i = 0; i < static_cast<int>(std::size(kTargets)); ++i)
        items.emplace_back(targetName(i), kTargets[i].image, content);
    return items;
}

// Without a root screen the panel is still built, on a default rectangle; addToRootView() then has
// nothing to attach it to and does nothing.
std::shared_ptr<COShareView> COShareView::initWithContent(const std::string& content) {
    auto root = rootScreen();
    auto panel = std::make_shared<COShareView>(root ? root->view()->bounds() : ui::Rect());
    panel->shareWay_ = 0;
    panel->shareContent_ = content;
    panel->initData();
    panel->initView();
    return panel;
}

std::shared_ptr<COShareView> COShareView::initWithModelItems(const std::vector<ShareModel>& items) {
    auto root = rootScreen();
    auto panel = std::make_shared<COShareView>(root ? root->view()->bounds() : ui::Rect());
    // Any value but 0 makes initData() leave the opener's items as they are.
    panel->shareWay_ = 1;
    panel->arrayItems_ = items;
    panel->initData();
    panel->initView();
    return panel;
}

std::shared_ptr<COShareView> COShareView::showShareViewContent(const std::string& content) {
    auto panel = initWithContent(content);
    panel->addToRootView();
    return panel;
}

std::shared_ptr<COShareView> COShareView::showShareViewModelItems(const std::vector<ShareModel>& items) {
    auto panel = initWithModelItems(items);
    panel->addToRootView();
    return panel;
}

void COShareView::initData() {
    if (shareWay_ == 0) arrayItems_ = standardItems(shareContent_);
}

void COShareView::initView() {
    // The dimmed backdrop closes the panel; it has no text of its own to be pointed at by.
    setAccessibilityIdentifier("shareBackdrop");
    // With no items there is no sheet: shareItemBG_ stays null, which is why dismissAnimation()
    // checks for it.
    if (arrayItems_.empty()) return;
    const int count = static_cast<int>(arrayItems_.size());
    // Rounds up, so 5 items in 4 columns give (5 + 3) / 4 = 2 rows and a content height of 2 * 88
    // + 58 = 234. Three rows give 322, the same as the cap used for more.
    const int rows = (count + kColumns - 1) / kColumns;
    const double content = rows > 3 ? kMaxContentHeight : rows * 88 + 58;
    const double width = frame().width();
    const double height = frame().height();

    // The sheet starts just below the visible area, with its top at the view's full height, so
    // that the animation at the end can slide it up. The 2 extra points hold the grey line.
    shareItemBG_ = std::make_shared<ui::View>(ui::Rect(0, height, width, content + 2));
    shareItemBG_->setBackgroundColor(ui::Color::clear());
    addSubview(shareItemBG_);

    auto line = std::make_shared<ui::View>(ui::Rect(0, 0, width, 2));
    line->setBackgroundColor(ui::Color::rgb(140, 140, 140));
    shareItemBG_->addSubview(line);

    auto area = std::make_shared<ui::View>(ui::Rect(0, 2, width, content));
    area->setBackgroundColor(ui::Color::white());
    area->setClipsToBounds(true);
    shareItemBG_->addSubview(area);

    auto title = std::make_shared<ui::Label>(ui::Rect(10, 15, width - 20, 20));
    title->setText(localized("common_components_share_COMShareModalVC_0104", "请选择分享方式"));
    title->setFont(ui::Font::system(18));
    title->setTextAlignment(ui::TextAlignment::Center);
    area->addSubview(title);

    // The panel owns the buttons and they own their actions, so a strong pointer in an action
    // would keep the panel alive for good.
    std::weak_ptr<COShareView> weak = selfAs<COShareView>();
    for (int i = 0; i < count; ++i) {
        // Index 5 lands in the second column of the second row: x = 1 * 76 + 16 = 92, y = 1 * 90 +
        // 50 = 140.
        const double x = (i % kColumns) * 76 + 16;
        const double y = (i / kColumns) * 90 + 50;
        auto button = std::make_shared<UIButtonCustom>(ui::Rect(x, y, 60, 60));
        // The index is how the shared action finds the item, so it must stay the item's position
        // in arrayItems_.
        button->setIndex(i);
        button->setBackgroundColor(ui::Color::clear());
        button->setImage(ui::Image::named(arrayItems_[i].imageItem()));
        button->setAccessibilityLabel(arrayItems_[i].nameItem());
        button->addAction(ui::TouchUpInside, [weak](ui::Control& sender) {
            auto self = weak.lock();
            if (auto b = dynamic_cast<UIButtonCustom*>(&sender); self && b) self->shareEnter(b->index());
        });
        area->addSubview(button);

        auto name = std::make_shared<ui::Label>(ui::Rect(x, y + 62, 60, 18));
        name->setText(arrayItems_[i].nameItem());
        name->setFont(ui::Font::system(12));
        name->setTextAlignment(ui::TextAlignment::Center);
        area->addSubview(name);
    }

    auto sheet = shareItemBG_;
    ui::Rect open = sheet->frame();
    // For a view 480 high and a content of 234 the sheet comes to rest at 480 - 234 - 2 = 244, its
    // lower edge on the view's.
    open.origin.y = height - content - 2;
    ui::Animation::animate(kSlideDuration, [sheet, open] { sheet->setFrame(open); });
}

void COShareView::addToRootView() {
    if (auto root = rootScreen()) root->view()->addSubview(selfAs<COShareView>());
}

// The sheet shrinks to zero height at the bottom edge while it fades, and the panel is removed
// only when that has ended. The animation holds the sheet itself but the panel weakly, so a panel
// dropped in between is simply not removed again.
void COShareView::dismissAnimation() {
    std::weak_ptr<COShareView> weak = selfAs<COShareView>();
    auto sheet = shareItemBG_;
    const ui::Rect gone(0, frame().height(), frame().width(), 0);
    ui::Animation::animate(
        kSlideDuration,
        [sheet, gone] {
            if (!sheet) return;
            sheet->setFrame(gone);
            sheet->setAlpha(0);
        },
        [weak](bool) {
            if (auto self = weak.lock()) self->removeFromSuperview();
        });
}

void COShareView::touchesEnded(const ui::Touches& touches) {
    // Only a touch on the backdrop itself closes the panel, not one on the sheet.
    for (const auto& t : touches)
        if (t.view.lock().get() == this) {
            // One matching touch is enough; returning here keeps several fingers on the backdrop
            // from starting several animations.
            dismissAnimation();
            return;
        }
}

// The target is chosen by name and not by position, so an opener's list may hold the standard
// targets in any order or leave some out. A name has to equal the localized one read now; any
// other name ends in the failure alert. An index outside the list is ignored.
void COShareView::shareEnter(int index) {
    if (arrayItems_.empty() || index < 0 || index >= static_cast<int>(arrayItems_.size())) return;
    const ShareModel& item = arrayItems_[index];
    const std::string& name = item.nameItem();
    if (name == targetName(kWeibo))
        shareSinaWeibo(item.contentItem());
    else if (name == targetName(kWeChat))
        shareTencenttWeixin(item.contentItem(), sdk::WeChat::kSceneSession);
    else if (name == targetName(kMoments))
        shareTencenttWeixin(item.contentItem(), sdk::WeChat::kSceneTimeline);
    else if (name == targetName(kSms))
        shareAppleSMS(item.contentItem());
    else if (name == targetName(kMail))
        shareAppleMail(item.contentItem());
    else
        notify("common_components_share_COMShareModalVC_0105", "分享失败");
}

void COShareView::shareSinaWeibo(const std::string& text) { ShareChannels::weibo(text, kPanelTexts); }

void COShareView::shareTencenttWeixin(const std::string& text, int scene) {
    ShareChannels::weChat(text, scene, kPanelTexts);
}

// The root screen is passed along with this view, which takes the composer's result in
// messageComposeDidFinish(); mail works the same way with mailComposeDidFinish().
void COShareView::shareAppleSMS(const std::string& text) {
    ShareChannels::sms(text, rootScreen(), selfAs<COShareView>(), kPanelTexts);
}

void COShareView::shareAppleMail(const std::string& text) {
    ShareChannels::mail(text, rootScreen(), selfAs<COShareView>(), kPanelTexts);
}

void COShareView::mailComposeDidFinish(device::MailComposer& composer, device::MailComposeResult result) {
    ShareChannels::mailFinished(composer, result, kPanelTexts);
}

void COShareView::messageComposeDidFinish(device::SmsComposer& composer, device::MessageComposeResult result) {
    ShareChannels::messageFinished(composer, result, kPanelTexts);
}
