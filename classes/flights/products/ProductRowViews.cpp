/*
 * Lays out the product rows and carries a user's action back to the page. A constructor makes the
 * children, the first placing in a superview adds and wires them, and `show` fills the row from a
 * model the row then shares with its caller. A switch change is written into that model before the
 * page hears of it, while a baggage tap is just passed on. The label's layout is settled before
 * its text is set, because the text is built with the label's current font.
 */
#include "classes/flights/products/ProductRowViews.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/IfAlive.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"
#include "platform/ui/Device.h"

// ---- shared row

ProductRowView::ProductRowView(ui::Rect frame, const std::string& iconName) : ui::View(frame) {
    iconImageView_ = std::make_shared<ui::ImageView>(ui::Rect(15, 8, 28, 28));
    iconImageView_->setImage(ui::Image::named(iconName));
    descriptLabel_ = std::make_shared<RichTextLabel>(ui::Rect(52, 13, 235, 21));
    descriptLabel_->setBackgroundColor(ui::Color::clear());
    descriptLabel_->setExclusiveTouch(true);
    descriptLabel_->setFont(ui::Font::system(16));
    descriptLabel_->setTextColor(textColor());
}

// Picks between two sets of frames: from system version 7.0 on the switches start at x 260, before
// that at 240.
bool ProductRowView::flatStyle() { return ui::Device::systemVersionNumber() >= 7.0; }

void ProductRowView::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    // A row can be moved to another superview; without this guard its control would be wired again
    // and one change reported twice.
    if (placed_) return;
    placed_ = true;
    addSubview(iconImageView_);
    addSubview(descriptLabel_);
    wire();
}

// `<a href="x">terms</a>` becomes `<a href="x">[terms]</a>`. Text without ">" comes back
// unchanged, and text with no "</a>" after the first ">" gets the opening bracket alone.
std::string ProductRowView::bracketLink(const std::string& text) {
    const auto open = text.find('>');
    if (open == std::string::npos) return text;
    const auto close = text.find("</a>");
    std::string out = text;
    // The closing tag is found in the text as given, so it moves by the inserted "[".
    if (close != std::string::npos && close > open) out.insert(close, "]");
    // The "]" went in first, further right, so `open` is still valid here; in the other order
    // `close` would be one place short.
    out.insert(open + 1, "[");
    return out;
}

void ProductRowView::setLineLabel(const std::optional<std::string>& text) {
    // An empty string counts as shown text and blocks later ones; nullopt does not. A second
    // `show` on the same row therefore changes the control and the model but leaves the text.
    if (descriptString_ || !text) return;
    // This must come before setContent, which takes the font that the language layout has just
    // set.
    layoutForLanguage(InternationalUtil::userLanguageforHttp());
    descriptString_ = bracketLink(*text);
    descriptLabel_->setContent(*descriptString_, descriptLabel_->font(), textColor(), linkColor(), false);
}

// ---- insurance

InsuranceView::InsuranceView(ui::Rect frame) : ProductRowView(frame, "Order_Insurance.png") {
    insuranceSwitch_ = std::make_shared<ui::Switch>(ui::Rect(flatStyle() ? 260 : 240, 7, 51, 31));
}

void InsuranceView::wire() {
    addSubview(insuranceSwitch_);
    insuranceSwitch_->addAction(ui::ValueChanged, ifAlive(selfAs<InsuranceView>(), &InsuranceView::insuranceSwitchChanged));
}

void InsuranceView::setIsSpecialInsurance(bool special) {
    isSpecialInsurance_ = special;
    setSpecialInsurance();
}

void InsuranceView::layoutForLanguage(const std::string& language) {
    // The language is remembered because the layout depends on it and on the compulsory flag, and
    // either can be set after the other.
    english_ = language == "en_US";
    setSpecialInsurance();
}

void InsuranceView::setSpecialInsurance() {
    // Only a compulsory insurance loses its switch; English text is merely set smaller, so an
    // English traveller can still decline an optional insurance.
    insuranceSwitch_->setHidden(isSpecialInsurance_);
    if (isSpecialInsurance_ || english_) {
        descriptLabel_->setFont(ui::Font::system(13));
        descriptLabel_->setBackgroundColor(ui::Color::clear());
        descriptLabel_->setNumberOfLines(2);
        // Without a switch the text may run to x 316 (52 + 264); with one it ends at 252, left of
        // a switch at 260.
        const double width = isSpecialInsurance_ ? 264 : 200;
        descriptLabel_->setFrame(flatStyle() ? ui::Rect(52, 8, width, 32) : ui::Rect(52, 4, width, 38));
    } else {
        // Restores the one-line layout, so a row that stops being compulsory does not keep the
        // small font.
        descriptLabel_->setFont(ui::Font::system(16));
        descriptLabel_->setNumberOfLines(1);
        descriptLabel_->setFrame(ui::Rect(52, 13, 235, 21));
    }
}

// `model` must not be null. The row keeps the shared pointer, so a later switch change alters the
// caller's own object.
void InsuranceView::show(const std::shared_ptr<Insurance>& model, std::weak_ptr<ViewCallBackDelegate> page,
                         std::weak_ptr<RichTextLabelDelegate> links, int section, int row) {
    setViewCallBackDelegate(std::move(page));
    setSection(section);
    setRow(row);
    setIsSpecialInsurance(model->isSpecialInsurance);
    insuranceSwitch_->setOn(model->hadBuy);
    setInsurance(model);
    descriptLabel_->setDelegate(std::move(links));
    setLineLabel(model->insuranceDes);
}

void InsuranceView::insuranceSwitchChanged() {
    const bool on = insuranceSwitch_->isOn();
    // The model is changed first, so a page that reads it in the callback sees the new choice; it
    // is changed even when the page is gone.
    if (insurance_) insurance_->hadBuy = on;
    if (auto d = delegate()) d->changeInsuranceSwitch({section(), row(), insurance_, on});
}

// ---- online check-in

CheckInView::CheckInView(ui::Rect frame) : ProductRowView(frame, "order_checkIn.png") {
    checkInSwitch_ = std::make_shared<ui::Switch>(ui::Rect(flatStyle() ? 260 : 240, 7, 51, 31));
}

void CheckInView::wire() {
    addSubview(checkInSwitch_);
    checkInSwitch_->addAction(ui::ValueChanged, ifAlive(selfAs<CheckInView>(), &CheckInView::checkInSwitchChanged));
}

// `model` must not be null. This row does not override `layoutForLanguage`, so its label keeps the
// constructor's one-line frame in every language.
void CheckInView::show(const std::shared_ptr<CheckIn>& model, std::weak_ptr<ViewCallBackDelegate> page,
                       std::weak_ptr<RichTextLabelDelegate> links, int section, int row) {
    setViewCallBackDelegate(std::move(page));
    setSection(section);
    setRow(row);
    checkInSwitch_->setOn(model->hadBuy);
    setCheckIn(model);
    descriptLabel_->setDelegate(std::move(links));
    setLineLabel(model->checkInName);
}

void CheckInView::checkInSwitchChanged() {
    const bool on = checkInSwitch_->isOn();
    if (checkIn_) checkIn_->hadBuy = on;
    if (auto d = delegate()) d->changeCheckInSwitch({section(), row(), checkIn_, on});
}

// ---- extra baggage

OverBaggageView::OverBaggageView(ui::Rect frame) : ProductRowView(frame, "Order_Baggage.png") {
    arrow_ = TableViewSeparatorColorView::setTableViewRightArrow(15);
    overBaggageFeeBtn_ = std::make_shared<ui::Button>(ui::Rect(180, 0, 140, kRowHeight));
    overBaggageFeeBtn_->setTitleColor(accentColor(), ui::StateNormal);
    overBaggageFeeBtn_->setTitleColor(accentColor(), ui::StateHighlighted);
    overBaggageFeeBtn_->titleLabel()->setFont(ui::Font::system(16));
}

void OverBaggageView::wire() {
    addSubview(arrow_);
    addSubview(overBaggageFeeBtn_);
    overBaggageFeeBtn_->addAction(ui::TouchUpInside, ifAlive(selfAs<OverBaggageView>(), &OverBaggageView::overBaggageBtnClick));
}

// Both button states get the same title and colour, so a press changes neither. The weight is
// compared as text: "0" gives the accent colour, while an empty weight gives the text colour.
void OverBaggageView::showChoice(ui::Button& button, const OverBaggageFee& choice) {
    button.setTitle(choice.overBaggageDes, ui::StateNormal);
    button.setTitle(choice.overBaggageDes, ui::StateHighlighted);
    const ui::Color colour = choice.weight == "0" ? accentColor() : textColor();
    button.setTitleColor(colour, ui::StateNormal);
    button.setTitleColor(colour, ui::StateHighlighted);
}

void OverBaggageView::layoutForLanguage(const std::string& language) {
    if (language == "en_US") {
        descriptLabel_->setFont(ui::Font::system(13));
        descriptLabel_->setBackgroundColor(ui::Color::clear());
        descriptLabel_->setNumberOfLines(2);
        // The label ends at x 152 (52 + 100), just left of the English button at 155.
        descriptLabel_->setFrame(flatStyle() ? ui::Rect(52, 8, 100, 32) : ui::Rect(52, 4, 100, 38));
        overBaggageFeeBtn_->setFrame(ui::Rect(155, 0, 140, kRowHeight));
    } else {
        descriptLabel_->setFont(ui::Font::system(16));
        descriptLabel_->setFrame(ui::Rect(52, 13, 235, 21));
    }
    // The Japanese button is narrower but ends where the English one does, at x 295; other
    // languages keep the constructor's frame, 180 to 320.
    if (language == "ja_JP") overBaggageFeeBtn_->setFrame(ui::Rect(190, 0, 105, kRowHeight));
}

// `model` must not be null. The section, row and tag are stored here so that a tap can tell the
// page which row and choice it concerns.
void OverBaggageView::show(const std::shared_ptr<OverBaggageFee>& model, std::weak_ptr<ViewCallBackDelegate> page,
                           std::weak_ptr<RichTextLabelDelegate> links, int section, int row, int tag) {
    setViewCallBackDelegate(std::move(page));
    setSection(section);
    setRow(row);
    setTag(tag);
    showChoice(*overBaggageFeeBtn_, *model);
    setOverBaggageFee(model);
    descriptLabel_->setDelegate(std::move(links));
    setLineLabel(model->overBaggageTitle);
}

void OverBaggageView::overBaggageBtnClick() {
    // The tap changes neither the model nor the title; the page receives the button and the
    // current choice and decides.
    if (auto d = delegate()) d->clickOverBaggageBtn({section(), row(), tag(), overBaggageFeeBtn_, overBaggageFee_});
}
