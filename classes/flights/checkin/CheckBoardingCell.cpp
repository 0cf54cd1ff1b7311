/*
 * Builds the row's views once and refills them for each pass shown. create() makes the cell and
 * then lays out the panel and its labels, so a cell made by the constructor alone has null view
 * pointers and must not be given a pass. After that setPass may run any number of times as the row
 * is reused, and tint() greys the panel until the next setPass.
 */
#include "classes/flights/checkin/CheckBoardingCell.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/DashView.h"

namespace {
std::shared_ptr<ui::Label> boardingLabel(ui::View& parent, ui::Rect frame, double size) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(size));
    parent.addSubview(label);
    return label;
}

// The two halves of a route split at "→", when there are exactly two.
std::optional<std::pair<std::string, std::string>> boardingRoute(const std::string& route) {
    static const std::string arrow = "→";
    const auto at = route.find(arrow);
    // A second arrow rules the route out: "A→B" gives "A" and "B", while "A→B→C" gives nothing.
    if (at == std::string::npos || route.find(arrow, at + arrow.size()) != std::string::npos) return std::nullopt;
    // The arrow is several bytes long in UTF-8, so the second half starts after its whole size,
    // not one position on.
    return std::pair{route.substr(0, at), route.substr(at + arrow.size())};
}
} // namespace

CheckBoardingCell::CheckBoardingCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {}

// Subviews join once the cell is owned.
std::shared_ptr<CheckBoardingCell> CheckBoardingCell::create() {
    auto cell = std::make_shared<CheckBoardingCell>();
    cell->build();
    return cell;
}

void CheckBoardingCell::build() {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setFrame(ui::Rect(0, 0, 320, kHeight));
    // The panel leaves a margin of 10 on every side: 10 + 300 + 10 is the width of 320, and 10 +
    // 85 + 10 is kHeight. A change to either height needs the other adjusted.
    dashBG = std::make_shared<DashView>(ui::Rect(10, 10, 300, 85));
    dashBG->setBackgroundColor(ui::Color::white());
    contentView()->addSubview(dashBG);
    luserName = boardingLabel(*dashBG, ui::Rect(10, 8, 160, 22), 16);
    lstartDate = boardingLabel(*dashBG, ui::Rect(10, 36, 110, 20), 14);
    laddress = boardingLabel(*dashBG, ui::Rect(120, 36, 130, 20), 14);
    laddress->setTextAlignment(ui::TextAlignment::Center);
    lcaption = boardingLabel(*dashBG, ui::Rect(90, 62, 120, 18), 12);
    lcaption->setTextColor(ui::Color::white());
    lcaption->setTextAlignment(ui::TextAlignment::Center);
    // A starting text; CheckBoardingVC sets the caption again for each row it fills, since the
    // wording depends on whether the pass was kept.
    lcaption->setText(localized("trip_flights_controller_checkIn_CheckBoardingVC_04001", "查看电子登机牌"));
    statusImage = std::make_shared<ui::ImageView>(ui::Rect(262, 6, 32, 73));
    statusImage->setImage(ui::Image::named("noCheckin.png"));
    dashBG->addSubview(statusImage);
    arrowImage = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 0, 0));
    dashBG->addSubview(arrowImage);
}

void CheckBoardingCell::setPass(const BoardSubmitArg& pass) {
    // A reused row may still carry the grey from tint(), and without this another pass would look
    // chosen.
    dashBG->setBackgroundColor(ui::Color::white());
    luserName->setText(pass.familyName.value_or(""));
    lstartDate->setText(pass.originDate.value_or(""));
    // A route that does not split in two shows none: a reused row must not keep another
    // pass's route.
    const auto route = boardingRoute(pass.destTotoCity.value_or(""));
    laddress->setText(route ? route->first + " → " + route->second : std::string());
}

void CheckBoardingCell::tint() { dashBG->setBackgroundColor(ui::Color::rgb(209, 209, 209)); }
