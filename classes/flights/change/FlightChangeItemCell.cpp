/*
 * Lays out the row for one passenger's change and fills it by outlet name. build() creates the
 * fixed views at a height set by the number of legs, then initButtonStyle() scales the box images
 * to the frames just given. Text labels are created on first request by label(), so the order in
 * which a screen fills them decides where they sit. setFlight() goes through the same path.
 */
#include "classes/flights/change/FlightChangeItemCell.h"

#include "classes/common/ImageUtil.h"
#include "platform/ui/Font.h"

std::shared_ptr<FlightChangeItemCell> FlightChangeItemCell::make(std::string className, const std::string& reuseIdentifier,
                                                                bool twoLegs) {
    auto cell = std::make_shared<FlightChangeItemCell>(std::move(className), reuseIdentifier, twoLegs);
    cell->build();
    return cell;
}

FlightChangeItemCell::FlightChangeItemCell(std::string className, const std::string& reuseIdentifier, bool twoLegs)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier), className_(std::move(className)),
      twoLegs_(twoLegs) {}

void FlightChangeItemCell::build() {
    const double height = twoLegs_ ? kTwoLegHeight : kOneLegHeight;
    setFrame({0, 0, 320, height});
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto& content = *contentView();
    titleButton_ = std::make_shared<ui::Button>(ui::Rect(10, 5, 300, 30));
    titleButton_->setUserInteractionEnabled(false);
    titleButton_->titleLabel()->setFont(ui::Font::boldSystem(16));
    titleButton_->setAccessibilityIdentifier("titleButton");
    content.addSubview(titleButton_);
    auto box = [&](const char* id, double x, double y, double h) {
        auto b = std::make_shared<ui::Button>(ui::Rect(x, y, 150, h));
        b->setUserInteractionEnabled(false);
        b->setAccessibilityIdentifier(id);
        content.addSubview(b);
        return b;
    };
    // 40 points are kept above the boxes and 40 below. A two-leg row gives (320 - 80) / 2 = 120
    // per box, with the second box at y 160; a one-leg row gives 85, with the second at y 125.
    const double half = (height - 80) / 2;
    bgOldButton1 = box("bgOldButton1", 5, 40, half);
    bgOldButton2 = box("bgOldButton2", 5, 40 + half, half);
    bgNewButton1 = box("bgNewButton1", 165, 40, half);
    bgNewButton2 = box("bgNewButton2", 165, 40 + half, half);
    oldFlag_ = std::make_shared<ui::ImageView>(ui::Rect(5, 40, 30, 15));
    newFlag_ = std::make_shared<ui::ImageView>(ui::Rect(165, 40, 30, 15));
    content.addSubview(oldFlag_);
    content.addSubview(newFlag_);
    scrollViewSuper_ = std::make_shared<ui::View>(ui::Rect(165, 40, 155, height - 80));
    scrollViewSuper_->setAccessibilityIdentifier("scrollViewSuper");
    content.addSubview(scrollViewSuper_);
    // Must come after the four boxes exist, because the images are scaled to their frames.
    initButtonStyle();
}

std::shared_ptr<ui::Label> FlightChangeItemCell::label(const std::string& outlet) {
    // The lookup inserts an empty entry before size() is read below, so the first label counts as
    // 1 and goes left at x 10, y 40. The second goes right at x 165, y 40 and moves nextY_ on, so
    // the third starts at y 58.
    auto& l = labels_[outlet];
    if (!l) {
        // Laid out in the order the screen fills them, two columns of rows.
        const double x = labels_.size() % 2 ? 10 : 165;
        l = std::make_shared<ui::Label>(ui::Rect(x, nextY_, 150, 18));
        if (x > 100) nextY_ += 18;
        l->setFont(ui::Font::system(13));
        l->setAccessibilityIdentifier(outlet);
        contentView()->addSubview(l);
    }
    return l;
}

// On the first fill for a prefix the four labels are also created, in this order, so they take the
// next four places in the two columns.
void FlightChangeItemCell::setFlight(const std::string& prefix, const FlightChangeSchemeItemDTO::Leg& leg) {
    setText(prefix + "MonthLabel", leg.month);
    setText(prefix + "DayLabel", leg.day);
    setText(prefix + "WeekLabel", leg.week);
    setText(prefix + "TimeLabel", leg.time);
}

void FlightChangeItemCell::initButtonStyle() {
    // Scaled once to the old box's size; the new boxes are built with the same width and height,
    // so they share the images.
    const auto first = ImageUtil::scaleImage(ui::Image::named("flightChange_2.png"), bgOldButton1->frame().size);
    const auto second = ImageUtil::scaleImage(ui::Image::named("flightChange_5.png"), bgOldButton2->frame().size);
    for (auto state : {ui::StateNormal, ui::StateHighlighted}) {
        bgOldButton1->setImage(first, state);
        bgNewButton1->setImage(first, state);
        bgOldButton2->setImage(second, state);
        bgNewButton2->setImage(second, state);
    }
}
