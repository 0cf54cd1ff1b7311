/*
 * Shows one tip and lets the user share it. The caller sets a message carrying at least the tip's
 * id before the view loads; viewDidLoad then lays out hidden views, starts the request and fills
 * them from the reply. The stored message links the two halves: it supplies the id for the
 * request, is replaced by the reply, and is what shareText condenses.
 */
#include "classes/health/HealthyGardenDetailViewController.h"

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Utf8.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/health/HealthyGardenDataCenter.h"
#include "classes/web/COShareView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"

void HealthyGardenDetailViewController::viewDidLoad() {
    HealthyGardenScreen::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white());
    titleLabel_ = std::make_shared<ui::Label>(ui::Rect(15, 10, 290, 44));
    titleLabel_->setFont(ui::Font::boldSystem(17));
    titleLabel_->setNumberOfLines(2);
    releaseTime_ = std::make_shared<ui::Label>(ui::Rect(15, 56, 140, 18));
    releaseTime_->setFont(ui::Font::system(12));
    releaseTime_->setTextColor(ui::Color::gray());
    from_ = std::make_shared<ui::Label>(ui::Rect(160, 56, 145, 18));
    from_->setFont(ui::Font::system(12));
    from_->setTextColor(ui::Color::gray());
    sprliteImage_ = std::make_shared<ui::ImageView>(ui::Rect(15, 78, 290, 1));
    sprliteImage_->setImage(ui::Image::named("healthLine.png"));
    // The text takes the height left below the header, worked out once at load: a view 416 high
    // gives 416 - 84 = 332.
    messageTextView_ = std::make_shared<ui::TextView>(ui::Rect(10, 84, 300, view()->bounds().height() - 84));
    messageTextView_->setEditable(false);
    messageTextView_->setFont(ui::Font::system(14));
    messageTextView_->setTextColor(ui::Color::darkGray());
    messageTextView_->setBackgroundColor(ui::Color::white());
    messageTextView_->setShowsVerticalScrollIndicator(false);
    messageTextView_->setShowsHorizontalScrollIndicator(false);
    // The element type is spelled out because the views are shared pointers to different classes,
    // from which a bare braced list could not deduce one type.
    for (const std::shared_ptr<ui::View>& v : std::initializer_list<std::shared_ptr<ui::View>>{
             titleLabel_, releaseTime_, from_, sprliteImage_, messageTextView_})
        view()->addSubview(v);
    showContent(false);

    setTitle(localized("healthy_garden_detail_view_01001", "详情"));
    auto self = selfAs<HealthyGardenDetailViewController>();
    navigationItem().setRightBarButtonItem(
        std::make_shared<ui::BarButtonItem>(localized("healthy_garden_detail_view_01002", "分享"),
                                            ui::BarButtonItemStyle::Bordered,
                                            ifAlive(self, &HealthyGardenDetailViewController::shareClick)));

    // The dial goes up before the request starts, so the reply handler has one to take down.
    ProgressIndicator::showDialWithView(view());
    // The id is read here, once; setting another message after the view has loaded does not fetch
    // that tip.
    HealthyGardenDataCenter::getHealthyMessageDetail(
        healthMessage_.tipId,
        ifAlive(self,
                [](HealthyGardenDetailViewController& me, const HealthMessage& m) {
                    ProgressIndicator::hideDialWithView(me.view());
                    // The whole stored tip is replaced, so a share from now on uses the fetched
                    // title and text.
                    me.healthMessage_ = m;
                    me.messageTextView_->setText(m.message);
                    me.titleLabel_->setText(m.title);
                    me.releaseTime_->setText(m.releaseTime);
                    me.from_->setText(localized("healthy_garden_detail_view_01003", "来源:") + m.tipSource);
                    // Revealed last, once every view has its text, so no empty labels show.
                    me.showContent(true);
                }),
        ifAlive(self, &HealthyGardenDetailViewController::requestFailed));
    addCancalHttpArrWithURLString(HealthyGardenEngine::kDetailPath, std::nullopt);
}

void HealthyGardenDetailViewController::showContent(bool shown) {
    for (const std::shared_ptr<ui::View>& v : std::initializer_list<std::shared_ptr<ui::View>>{
             titleLabel_, releaseTime_, from_, sprliteImage_, messageTextView_})
        v->setHidden(!shown);
}


// Counts UTF-8 characters and not bytes, so Chinese text is not cut in the middle of a character.
// A 30-character message gives its first 25, a 10-character one is used whole, and "..." follows
// in both cases.
std::string HealthyGardenDetailViewController::shareText(const HealthMessage& m) {
    const auto characters = utf8Characters(m.message);
    std::string text;
    // This test also keeps the loop in range, as it indexes exactly kShareTextLength characters.
    if (characters.size() >= kShareTextLength) {
        for (std::size_t i = 0; i < kShareTextLength; ++i) text += characters[i];
    } else {
        text = m.message;
    }
    return m.title + ":" + text + "..." +
           localized("healthy_garden_list_view_01007",
                     "青禾健康教育研究院与岚羽航空手机客户端联合推出健康园地栏目，最权威的健康提示尽在岚羽航空客户端。");
}

// The button works before the reply is in; if the stored message is still empty, the shared text
// is the title, ":", "..." and the closing line.
void HealthyGardenDetailViewController::shareClick() { COShareView::showShareViewContent(shareText(healthMessage_)); }

