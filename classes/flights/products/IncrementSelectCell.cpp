/*
 * Holds the drawing steps that the concrete rows call from their update methods. Each step reads
 * the shared offer, and the icon step may finish later through a download whose result goes to
 * both the offer and the view.
 */
#include "classes/flights/products/IncrementSelectCell.h"

#include "classes/flights/products/IncrementServiceDataCenter.h"

void IncrementSelectCell::showChoice(ui::Label& label) const {
    // An empty selection counts as no choice, so the prompt shows; with no offer at all the text
    // is empty.
    const bool chosen = incrementService_ && !incrementService_->suggestionSelected.empty();
    label.setText(chosen ? incrementService_->suggestionSelected
                         : (incrementService_ ? incrementService_->suggestion : std::string()));
    label.setTextColor(chosen ? ui::Color::black() : ui::Color::rgb(255, 87, 4));
    label.setFont(ui::Font::system(14));
    label.setTextAlignment(ui::TextAlignment::Right);
}

void IncrementSelectCell::showDescription(ui::View& parent, double top, bool links) {
    // Without this, every repeated update would stack another label over the last one.
    if (description_) description_->removeFromSuperview();
    description_ = std::make_shared<RichTextLabel>(ui::Rect(59, top, 195, 30));
    const auto font = ui::Font::system(16);
    const auto text = ui::Color::rgb(68, 68, 68), mark = ui::Color::rgb(0, 108, 216);
    const std::string content = incrementService_ ? incrementService_->displayContent : std::string();
    if (links) description_->setFromHttpContent(content, font, text, mark, false);
    else description_->setContent(content, font, text, mark, false);
    parent.addSubview(description_);
}

void IncrementSelectCell::setIcon() {
    auto icon = iconView();
    if (!icon || !incrementService_) return;
    if (incrementService_->incrementIcon) icon->setImage(*incrementService_->incrementIcon);
    else icon->setImage(std::nullopt);
    // A picture in the view or on the offer ends the work here, as does an offer with no address
    // to fetch from.
    if ((icon->image() && !icon->image()->isEmpty()) || incrementService_->incrementIcon ||
        incrementService_->serviceIcon.empty())
        return;
    // Weak pointers keep a slow download from holding the row's view or the offer in memory.
    std::weak_ptr<ui::ImageView> weakIcon = icon;
    std::weak_ptr<IncrementService> weakOffer = incrementService_;
    IncrementServiceDataCenter::getImageFromUrl_DataCenter(
        incrementService_->serviceIcon,
        [weakIcon, weakOffer](const foundation::Image& image) {
            // The offer and the view are checked separately because either can be gone first. An
            // icon the offer has gained in the meantime is kept.
            if (auto offer = weakOffer.lock(); offer && !offer->incrementIcon)
                offer->incrementIcon = std::make_shared<const foundation::Image>(image);
            if (auto view = weakIcon.lock()) view->setImage(image);
        },
        {});
}
