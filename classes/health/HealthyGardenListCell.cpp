/*
 * Lays out one tip row as a white card on a grey cell and switches its two changing looks, the
 * marker and the pressed colour. The setters work on subviews that build() makes, so a cell must
 * come from create() and not from the constructor alone.
 */
#include "classes/health/HealthyGardenListCell.h"

namespace {
const ui::Color kHealthCellBackground = ui::Color::rgb(240, 240, 240);
const ui::Color kHealthCardBorder = ui::Color::rgb(220, 220, 220);
// The marker spans x 8 to 36 (8 + 28), so a title at 44 keeps a gap of 8 after it.
constexpr double kHealthTitleX = 10, kHealthTitleMarkedX = 44;
} // namespace

HealthyGardenListCell::HealthyGardenListCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {}

std::shared_ptr<HealthyGardenListCell> HealthyGardenListCell::create() {
    auto cell = std::make_shared<HealthyGardenListCell>();
    cell->build();
    return cell;
}

void HealthyGardenListCell::build() {
    // The pressed look is drawn on the card by setCardPressed(), so the table's own highlight is
    // switched off.
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(kHealthCellBackground);
    auto content = contentView();
    content->setBackgroundColor(kHealthCellBackground);

    // With kHeight 110 the card is 100 high and starts at 5, which leaves 5 above and below it.
    messageView_ = std::make_shared<ui::View>(ui::Rect(10, 5, 300, kHeight - 10));
    messageView_->setBackgroundColor(ui::Color::white());
    messageView_->layer().setBorderWidth(1);
    messageView_->layer().setBorderColor(kHealthCardBorder);
    content->addSubview(messageView_);

    logoImageView_ = std::make_shared<ui::ImageView>(ui::Rect(8, 10, 28, 16));
    messageView_->addSubview(logoImageView_);
    messageTitleLabel_ = std::make_shared<ui::Label>(ui::Rect(kHealthTitleX, 8, 280, 21));
    messageTitleLabel_->setFont(ui::Font::boldSystem(15));
    messageView_->addSubview(messageTitleLabel_);
    messageDescripLabel_ = std::make_shared<ui::Label>(ui::Rect(10, 32, 280, 36));
    messageDescripLabel_->setFont(ui::Font::system(13));
    messageDescripLabel_->setTextColor(ui::Color::darkGray());
    messageDescripLabel_->setNumberOfLines(2);
    messageView_->addSubview(messageDescripLabel_);
    messageReleaseTimeLabel_ = std::make_shared<ui::Label>(ui::Rect(10, 72, 280, 18));
    messageReleaseTimeLabel_->setFont(ui::Font::system(12));
    messageReleaseTimeLabel_->setTextColor(ui::Color::gray());
    messageView_->addSubview(messageReleaseTimeLabel_);
}

// Sets image, visibility and title position for both cases, because a reused cell may come from a
// row with the other one.
void HealthyGardenListCell::setShowsNewMarker(bool shown) {
    logoImageView_->setHidden(!shown);
    logoImageView_->setImage(shown ? std::optional(ui::Image::named("new.png")) : std::nullopt);
    auto frame = messageTitleLabel_->frame();
    frame.origin.x = shown ? kHealthTitleMarkedX : kHealthTitleX;
    messageTitleLabel_->setFrame(frame);
}

void HealthyGardenListCell::setCardPressed(bool pressed) {
    messageView_->setBackgroundColor(pressed ? ui::Color::lightGray() : ui::Color::white());
}
