/*
 * Builds the rows of the flight results and the days of the date strip. A table row comes from
 * dequeue(), which takes a spare one or creates and builds a new one, and show() then fills it.
 * show() blanks the texts before it looks at the record, so a reused row keeps nothing of its
 * former one and a null record leaves it empty. layoutTags() places the fare tags for both
 * heightFor() and show(), which keeps the row height in step with what is drawn. Language and
 * currency are asked at each call and decide the tag flow, the price position and whether the
 * discount shows.
 */
#include "classes/flights/search/FlightResultCells.h"

#include <algorithm>
#include <cmath>

#include "classes/common/InternationalUtil.h"
#include "classes/common/MoneySymbol.h"
#include "classes/common/controls/UIViewFixedForLine.h"
#include "classes/common/controls/ZQActivityLabel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetrics.h"

namespace {

std::shared_ptr<ui::Label> rowLabel(ui::Rect frame, ui::Color color, int tag) {
    auto l = std::make_shared<ui::Label>(frame);
    l->setTextColor(color);
    l->setTag(tag); // non-zero: survives the tag clean-up of a reused fare row
    return l;
}

// Sets an absolute position and keeps x and size, so repeated calls on a reused row do not add up.
void moveY(ui::View& v, double y) {
    auto f = v.frame();
    v.setFrame({f.origin.x, y, f.size.width, f.size.height});
}

// Used both to measure the tags and to draw them; a different font in one place would make the
// measured frames too small or too large for the text.
ui::Font rowTagFont() { return ui::Font::named("Arial", 14); }

} // namespace

// Asked anew at each call, so a row already on screen keeps its layout until it is shown again
// after a change of language or currency.
bool isYuanInChinese() { return InternationalUtil::userLanguage() == "zh-Hans" && MoneySymbol().getNowMoney() == "0"; }

// ---- flight row -----------------------------------------------------------------------------

FlightDisplayCell::FlightDisplayCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {}

std::shared_ptr<FlightDisplayCell> FlightDisplayCell::create() {
    auto cell = std::make_shared<FlightDisplayCell>();
    cell->build();
    return cell;
}

void FlightDisplayCell::build() {
    setFrame({0, 0, 320, kHeight});
    setExclusiveTouch(true);
    departureTimeLabel = rowLabel({10, 12, 60, 22}, FlightRowColors::grey(), 1);
    destinationTimeLabel = rowLabel({10, 40.5, 60, 22}, FlightRowColors::grey(), 2);
    departureAirportLabel = rowLabel({75, 12, 120, 22}, FlightRowColors::grey(), 3);
    arrivalAirportLabel = rowLabel({75, 40, 120, 22}, FlightRowColors::grey(), 4);
    displayPriceLabel = rowLabel({200, 15, 90, 24}, FlightRowColors::price(), 5);
    aboutPrice = rowLabel({200, 42, 90, 20}, FlightRowColors::grey(), 6);
    imgView = std::make_shared<ui::ImageView>(ui::Image::named("arrow_right.png"));
    imgView->setFrame({296, 31, 9, 14});
    for (auto& l : {departureTimeLabel, destinationTimeLabel, departureAirportLabel, arrivalAirportLabel,
                    displayPriceLabel, aboutPrice})
        contentView()->addSubview(l);
    contentView()->addSubview(imgView);
    // The separator takes the last unit of the row: y is 76 - 1 = 75.
    auto line = std::make_shared<ui::View>(ui::Rect{0, kHeight - 1, 320, 1});
    UIViewFixedForLine::fixedForHorizontalLine(*line);
    addSubview(line);
}

std::shared_ptr<FlightDisplayCell> FlightDisplayCell::dequeue(ui::TableView& table) {
    // The cast gives null both when the table has no spare row and when the spare one is of
    // another class; either way a new row is built.
    auto cell = std::dynamic_pointer_cast<FlightDisplayCell>(table.dequeueReusableCell(kIdentifier));
    return cell ? cell : create();
}

void FlightDisplayCell::show(const Flight* flight, bool expanded, bool lowestCabin) {
    // The arrow goes back to its unturned state first, because a reused row may still hold the
    // quarter turn of an unfolded flight.
    imgView->setTransform(ui::AffineTransform::identity());
    if (expanded && !lowestCabin) imgView->setTransform(ui::AffineTransform::rotation(M_PI / 2));
    const bool yuan = isYuanInChinese();
    // With the discount visible the price sits at 15, above the discount at 42. Without it the
    // price moves down to 23, nearer the middle of the row.
    moveY(*displayPriceLabel, yuan ? 15 : 23);
    aboutPrice->setHidden(!yuan);
    // Cleared before the null test below, so a row without a flight comes out blank rather than
    // with its former texts.
    for (auto& l : {departureTimeLabel, destinationTimeLabel, departureAirportLabel, arrivalAirportLabel,
                    displayPriceLabel, aboutPrice})
        l->setText("");
    if (!flight) return;
    departureTimeLabel->setText(flight->takeoffTime);
    destinationTimeLabel->setText(flight->arrivalTime);
    departureAirportLabel->setText(flight->fromAirport);
    arrivalAirportLabel->setText(flight->toAirport);
    displayPriceLabel->setText(flight->priceDisplay);
    aboutPrice->setText(flight->discountDisplay);
}

// ---- fare header ----------------------------------------------------------------------------

FlightCabinHeaderCell::FlightCabinHeaderCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {}

std::shared_ptr<FlightCabinHeaderCell> FlightCabinHeaderCell::create() {
    auto cell = std::make_shared<FlightCabinHeaderCell>();
    cell->build();
    return cell;
}

void FlightCabinHeaderCell::build() {
    setFrame({0, 0, 320, kHeight});
    // Takes its size from bounds(), so the frame has to be set before this line.
    auto background = std::make_shared<ui::View>(bounds());
    background->setBackgroundColor(FlightRowColors::cabinBackground());
    setBackgroundView(background);
    cabinNameLabel = rowLabel({10, 5, 120, 20}, FlightRowColors::grey(), 1);
    descriptionLabel = rowLabel({130, 5, 180, 20}, FlightRowColors::grey(), 2);
    contentView()->addSubview(cabinNameLabel);
    contentView()->addSubview(descriptionLabel);
    auto line = std::make_shared<ui::View>(ui::Rect{0, kHeight - 1, 320, 1});
    UIViewFixedForLine::fixedForHorizontalLine(*line);
    addSubview(line);
}

std::shared_ptr<FlightCabinHeaderCell> FlightCabinHeaderCell::dequeue(ui::TableView& table) {
    auto cell = std::dynamic_pointer_cast<FlightCabinHeaderCell>(table.dequeueReusableCell(kIdentifier));
    return cell ? cell : create();
}

void FlightCabinHeaderCell::show(const nlohmann::json& header) {
    cabinNameLabel->setText("");
    descriptionLabel->setText("");
    if (!header.is_object()) return;
    // The type is tested before get<std::string>(), which throws on any other type. A missing,
    // non-text or empty value leaves the label blank.
    if (auto it = header.find("FlightNoKey"); it != header.end() && it->is_string() && !it->get<std::string>().empty())
        cabinNameLabel->setText(it->get<std::string>());
    if (auto it = header.find("FlightBaseFeeKey");
        it != header.end() && it->is_string() && !it->get<std::string>().empty())
        descriptionLabel->setText(it->get<std::string>());
}

// ---- fare row -------------------------------------------------------------------------------

FlightCabinCell::FlightCabinCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {}

std::shared_ptr<FlightCabinCell> FlightCabinCell::create() {
    auto cell = std::make_shared<FlightCabinCell>();
    cell->build();
    return cell;
}

void FlightCabinCell::build() {
    setFrame({0, 0, 320, kMinHeight});
    setExclusiveTouch(true);
    auto background = std::make_shared<ui::View>(bounds());
    background->setBackgroundColor(FlightRowColors::cabinBackground());
    setBackgroundView(background);
    cabinTitleLabel = rowLabel({10, 8, 190, 22}, FlightRowColors::grey(), 1);
    priceLabel = rowLabel({210, 15, 80, 24}, FlightRowColors::price(), 2);
    discountLabel = rowLabel({210, 42, 80, 20}, FlightRowColors::grey(), 3);
    rightArrowImageView = std::make_shared<ui::ImageView>(ui::Image::named("arrow_right.png"));
    rightArrowImageView->setFrame({296, 33, 9, 14});
    rightArrowImageView->setTag(4);
    bottomLine = std::make_shared<ui::View>(ui::Rect{0, kMinHeight - 1, 320, 1});
    bottomLine->setTag(5);
    bottomLine->setBackgroundColor(FlightRowColors::cabinBottomLine());
    for (auto& v : std::vector<std::shared_ptr<ui::View>>{cabinTitleLabel, priceLabel, discountLabel,
                                                          rightArrowImageView, bottomLine})
        contentView()->addSubview(v);
}

std::shared_ptr<FlightCabinCell> FlightCabinCell::dequeue(ui::TableView& table) {
    auto cell = std::dynamic_pointer_cast<FlightCabinCell>(table.dequeueReusableCell(kIdentifier));
    if (!cell) return create();
    // A reused row drops the tags of its former fare (the row's own labels carry tags).
    auto dropTags = [](ui::View& parent) {
        // Labels are gathered first and removed afterwards, so the loop does not walk a list that
        // is shrinking under it.
        std::vector<std::shared_ptr<ui::View>> gone;
        for (auto& v : parent.subviews())
            if (v->tag() == 0 && std::dynamic_pointer_cast<ui::Label>(v)) gone.push_back(v);
        for (auto& v : gone) v->removeFromSuperview();
    };
    // show() adds the tags to the content view, so searching the cell's direct children is not
    // enough; the next line goes one level deeper.
    dropTags(*cell);
    for (auto& v : cell->subviews()) dropTags(*v);
    return cell;
}

// Works in two steps: each non-empty text gets a size with its origin at zero, then the tags are
// placed in order. Characteristics come before activities, which the placement below relies on.
// Frames start at x 10 and y 35, under the title that ends at 8 + 22 = 30, and are in the content
// view's coordinates.
std::vector<FlightCabinCell::TagPlacement> FlightCabinCell::layoutTags(const MoreCabin& fare) {
    std::vector<TagPlacement> tags;
    const auto font = rowTagFont();
    for (const auto& text : fare.charactersArray) {
        if (text.empty()) continue;
        // A characteristic stays on one line of height 20 up to a width of 190. A text measuring
        // 250 gets a width of 190 and the height it needs when wrapped there. From x 10 that ends
        // at 200, clear of the price at 210.
        double w = ui::TextMetrics::measure(text, font).width, h = 20;
        if (w > 190) {
            w = 190;
            h = ui::TextMetrics::measure(text, font, 190, 0).height;
        }
        tags.push_back({text, false, {0, 0, w, h}});
    }
    for (const auto& text : fare.activityArray) {
        if (text.empty()) continue;
        // An activity has 8 of padding across and 4 down. A text of 100 becomes 108 wide, one of
        // 200 is capped at 190; the height is measured at 182, which is 190 less the padding.
        const double w = std::min(ui::TextMetrics::measure(text, font).width + 8, 190.0);
        const double h = ui::TextMetrics::measure(text, font, 182, 0).height + 4;
        tags.push_back({text, true, {0, 0, w, h}});
    }
    if (InternationalUtil::userLanguage() == "zh-Hans") {
        // In simplified Chinese the tags flow from left to right. With characteristics 80, 70 and
        // 40 wide and 20 high, the first is at x 10 and the second at 10 + 80 + 15 = 105. The
        // third would run from 190 to 230, past 200, so it starts a new line at x 10, y 35 + 20 +
        // 3 = 58.
        double x = 10, y = 35, lastHeight = 0;
        bool activitiesStarted = false;
        for (auto& t : tags) {
            // The first activity starts a line of its own even when it would fit beside the last
            // characteristic. With no characteristic before it, lastHeight is still 0 and it lands
            // at y 38.
            if (t.activity && !activitiesStarted) {
                activitiesStarted = true;
                y += lastHeight + 3;
                x = 10;
            } else if (x + t.frame.width() > 200 && x > 10) {
                y += lastHeight + 3;
                x = 10;
            }
            t.frame = {x, y, t.frame.width(), t.frame.height()};
            x += t.frame.width() + 15;
            lastHeight = t.frame.height();
        }
    } else {
        // In other languages each tag has its own line: heights of 20 and 40 put the tags at y 35
        // and 58.
        double y = 35;
        for (auto& t : tags) {
            t.frame = {10, y, t.frame.width(), t.frame.height()};
            y += t.frame.height() + 3;
        }
    }
    return tags;
}

// Lays the tags out again just to measure them, so it must be asked under the same language as
// show(). No fare, or a fare without tags, gives the minimum height.
double FlightCabinCell::heightFor(const MoreCabin* fare) {
    if (!fare) return kMinHeight;
    const auto tags = layoutTags(*fare);
    if (tags.empty()) return kMinHeight;
    double bottom = 0;
    if (InternationalUtil::userLanguage() == "zh-Hans") {
        // Tags are placed downwards in order, so the last one is on the lowest line.
        bottom = tags.back().frame.origin.y + tags.back().frame.height();
    } else {
        bottom = 35;
        for (const auto& t : tags) bottom += t.frame.height() + 3;
        // Takes back the gap that the loop added after the last tag. Two tags of 20 give 35 + 23 +
        // 23 - 3 = 78.
        bottom -= 3;
    }
    // Leaves 13 below the tags: a bottom of 78 gives a row of 91, while a single tag of 20 gives
    // 55 + 13 = 68 and is raised to 80.
    return std::max(bottom + 13, kMinHeight);
}

// Adds tag labels but does not remove earlier ones; dequeue() does that. Call it once for each row
// taken from dequeue(), or the tags of two fares pile up.
void FlightCabinCell::show(const MoreCabin* fare) {
    cabinTitleLabel->setFont(InternationalUtil::userLanguage() == "en" ? ui::Font::named("Arial-ItalicMT", 16)
                                                                       : ui::Font::named("Arial", 16));
    const bool yuan = isYuanInChinese();
    moveY(*priceLabel, yuan ? 15 : 25);
    discountLabel->setHidden(!yuan);
    for (auto& l : {cabinTitleLabel, priceLabel, discountLabel}) l->setText("");
    if (!fare) return;
    cabinTitleLabel->setText(fare->cabinDisName);
    priceLabel->setText(fare->cabinPriceDisplay);
    discountLabel->setText(fare->discountDisplay);
    for (const auto& t : layoutTags(*fare)) {
        std::shared_ptr<ui::Label> label;
        if (t.activity) {
            auto activity = std::make_shared<ZQActivityLabel>(t.frame);
            if (auto inner = activity->textLabel()) {
                inner->setFont(rowTagFont());
                inner->setText(t.text);
            }
            activity->setText(t.text);
            label = activity;
        } else {
            label = std::make_shared<ui::Label>(t.frame);
            // Lets a characteristic that was measured as wrapped text show its further lines.
            label->setNumberOfLines(10);
            label->setTextColor(FlightRowColors::grey());
            label->setText(t.text);
        }
        label->setFont(rowTagFont());
        label->setBackgroundColor(ui::Color::clear());
        // Zero marks the label as a tag for dequeue() to remove; the row's own labels hold 1 to 3
        // and stay.
        label->setTag(0);
        contentView()->addSubview(label);
    }
}

// ---- date-strip day -------------------------------------------------------------------------

MinPriceCell::MinPriceCell() : ZQHorizentalCellView({0, 0, kWidth, 50}, kIdentifier) {}

std::shared_ptr<MinPriceCell> MinPriceCell::create() {
    auto cell = std::make_shared<MinPriceCell>();
    cell->build();
    return cell;
}

void MinPriceCell::build() {
    setExclusiveTouch(true);
    setBackgroundColor(ui::Color::clear());
    dateLabel = rowLabel({0, 6, kWidth, 18}, FlightRowColors::grey(), 1);
    priceLabel = rowLabel({0, 26, kWidth, 18}, FlightRowColors::grey(), 2);
    for (auto& l : {dateLabel, priceLabel}) {
        l->setBackgroundColor(ui::Color::clear());
        l->setTextAlignment(ui::TextAlignment::Center);
        // The labels cover most of the day, so they leave touches to the cell itself.
        l->setUserInteractionEnabled(false);
        addSubview(l);
    }
    // Fills the bottom of the 50-high day, from 47 to 50, and stays hidden until setSelected()
    // shows it.
    selectedLine = std::make_shared<ui::View>(ui::Rect{0, 47, kWidth, 3});
    selectedLine->setBackgroundColor(FlightRowColors::selected());
    selectedLine->setHidden(true);
    verticalLine = std::make_shared<ui::View>(ui::Rect{kWidth - 0.5, 0, 0.5, 50});
    UIViewFixedForLine::fixedForVerticalLine(*verticalLine);
    verticalLine->setBackgroundColor(ui::Color::darkGray());
    addSubview(selectedLine);
    addSubview(verticalLine);
}

// Sets the colours and the line for both states, so deselecting fully undoes selecting. It uses
// the labels and the line, so build() must have run.
void MinPriceCell::setSelected(bool selected) {
    ZQHorizentalCellView::setSelected(selected);
    const auto color = selected ? FlightRowColors::selected() : FlightRowColors::grey();
    dateLabel->setTextColor(color);
    priceLabel->setTextColor(color);
    selectedLine->setHidden(!selected);
}
