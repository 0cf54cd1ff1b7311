/*
 * Shows a greeting, a list of example sentences and a button for more or fewer of them, all inside
 * or over a bubble picture. The constructor stores the sentences and the frame; build then lays
 * everything out and makes the view the table's data source and delegate, so the table calls back
 * for its rows. Whether the view counts as collapsed is read once from the frame's height. A touch
 * on the button only tells the delegate; nothing here resizes the view.
 */
#include "classes/voice/PromptView.h"

#include "classes/common/InternationalUtil.h"
#include "classes/voice/TextView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableViewCell.h"

namespace {
std::string key(const char* digits) { return std::string("trip_VoiceAssistant_Controller_VAHomeViewController_") + digits; }
} // namespace

std::shared_ptr<PromptView> PromptView::initWithFrame(ui::Rect frame, std::vector<std::string> information) {
    auto v = std::make_shared<PromptView>(frame, std::move(information));
    v->build();
    return v;
}

PromptView::PromptView(ui::Rect frame, std::vector<std::string> information)
    : View(frame), infor_(std::move(information)), viewFrame_(frame) {}

void PromptView::build() {
    const ui::Rect f = viewFrame_;
    auto bubble = std::make_shared<ui::ImageView>(f);
    bubble->setImage(TextView::bubblePicture("VA_6.png"));
    bubble->setUserInteractionEnabled(true);
    addSubview(bubble);

    titleLabel_ = std::make_shared<ui::Label>(ui::Rect{22, 17, 270, 20});
    titleLabel_->setBackgroundColor(ui::Color::clear());
    titleLabel_->setFont(ui::Font::system(17));
    const std::string hello = localized(key("010032"), "你好");
    const std::string ask = localized(key("010033"), "你可以吩咐说");
    const std::string nickname = foundation::UserDefaults::standard().stringForKey("VoiceAssistantNickname");
    // With the texts given here, an empty nickname yields "你好，你可以吩咐说..." and the nickname Li
    // yields "你好 Li，你可以吩咐说...".
    titleLabel_->setText(nickname.empty() ? hello + "，" + ask + "..." : hello + " " + nickname + "，" + ask + "...");
    bubble->addSubview(titleLabel_);

    const double listX = ui::Device::systemVersionNumber() >= 7 ? 7 : 13;
    // The list ends 62 points above the bubble's bottom: a height of 300 gives it 180, from 58 to
    // 238. Scrolling is off, so the sentences passed in have to fit that space.
    promptTableView_ = std::make_shared<ui::TableView>(ui::Rect{listX, 58, 180, f.height() - 120});
    promptTableView_->setBackgroundColor(ui::Color::clear());
    promptTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    promptTableView_->setShowsVerticalScrollIndicator(false);
    promptTableView_->setScrollEnabled(false);
    promptTableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(selfAs<PromptView>()));
    promptTableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(selfAs<PromptView>()));
    bubble->addSubview(promptTableView_);
    promptTableView_->reloadData();

    // An exact comparison: the caller must pass kCollapsedHeight itself, as any other height gets
    // the expanded layout. The button's position is one of two fixed values and does not follow
    // the frame, so a new height needs a new value here.
    const bool collapsed = f.height() == kCollapsedHeight;
    const double y = collapsed ? 185 : 268;
    moreButton_ = std::make_shared<ui::Button>(ui::Rect{242, y, 50, 15});
    moreButton_->setExclusiveTouch(true);
    moreButton_->titleLabel()->setFont(ui::Font::system(12));
    moreButton_->setTitleColor(ui::Color::rgb(1, 121, 197));
    moreButton_->setTitle(collapsed ? localized(key("010010"), "查看更多") : localized(key("010011"), "收起更多"));
    std::weak_ptr<PromptView> weak = selfAs<PromptView>();
    moreButton_->addAction(ui::TouchUpInside, [weak] {
        if (auto self = weak.lock())
            if (auto d = self->delegate_.lock()) d->clickMoreButton();
    });
    addSubview(moreButton_);
    // Sits 5 points above the button, at 180 when collapsed and 263 when expanded.
    auto separator = std::make_shared<ui::View>(ui::Rect{5, y - 5, f.width(), 1});
    separator->setBackgroundColor(ui::Color::rgb(201, 205, 203));
    addSubview(separator);
}

// The section is ignored, so the row count is right only while the table has a single section.
int PromptView::numberOfRows(ui::TableView&, int) { return static_cast<int>(infor_.size()); }

// Every property is set again on each call, so a reused cell keeps nothing from its former row.
// The row is not range-checked and relies on the count from numberOfRows.
std::shared_ptr<ui::TableViewCell> PromptView::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    auto cell = t.dequeueReusableCell("Identifier");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Identifier");
    cell->setBackgroundColor(ui::Color::clear());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->textLabel()->setFont(ui::Font::system(12));
    cell->textLabel()->setText(infor_[static_cast<std::size_t>(ip.row)]);
    return cell;
}
