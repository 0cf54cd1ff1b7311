/*
 * Fills the terminal screen of its base class with airlines: it overrides the request, the empty
 * message and the request path, and draws the rows from currentList. Rows are kept as JSON and
 * turned into an AirPortCompanyModel whenever one is drawn or tapped. A tap converts the airline
 * into parallel title and value arrays and pushes the detail screen in airline mode.
 */
#include "classes/services/airport/AirPortCompanyViewController.h"

#include "platform/ui/NavigationController.h"
#include "classes/common/Url.h"
#include "classes/common/controls/LogoImageView.h"
#include "classes/services/airport/AirPortCompanyDetailData.h"
#include "classes/services/airport/AirPortCompanyDetailViewController.h"
#include "classes/services/airport/AirPortCompanyModel.h"
#include "classes/services/airport/AirPortGuideViews.h"
#include "classes/services/airport/AirPortHelpService.h"
#include "platform/ui/Label.h"

namespace {
// Tags by which cellForRow finds the logo and the name in a reused cell.
constexpr int kLogoTag = 301;
constexpr int kNameTag = 302;
constexpr double kRowHeight = 60;
} // namespace

AirPortCompanyViewController::AirPortCompanyViewController() {
    setTitle("入驻航空公司"); // the same in every language, as is the empty terminal's message
}

void AirPortCompanyViewController::viewDidLoad() {
    AirPortHelpDetailViewController::viewDidLoad();
    // Runs after the base class has loaded its own view.
    startTerminals();
}

std::string AirPortCompanyViewController::getLogoImageUrlWthImageUrl(const std::string& path) {
    // The folder already ends in a slash and the path is appended as it stands, so "a.png" ends up
    // as "EcommercePlatfromManage/a.png".
    return Url::appendToTovane3GRootUrl("EcommercePlatfromManage/") + path;
}

void AirPortCompanyViewController::requestTerminalList(const std::optional<std::string>& terId, ListHandler success,
                                                       TextHandler error) {
    // The terminal id is passed on as it is, including when it holds no value.
    AirPortHelpService().getAirPortCompanyListWithAirPortId(airPortID(), terId, std::move(success), std::move(error));
}

std::string AirPortCompanyViewController::emptyListText() const {
    return "暂无该航站楼入驻航空公司的信息";
}

std::string AirPortCompanyViewController::terminalRequestPath() const { return AirPortHelpHttpRequest::kAirLinePath; }

int AirPortCompanyViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(currentList().size()); }

// The same constant goes to placeRowLines, which puts the bottom line at 60 - 0.5 = 59.5; a
// different height here would move the line off the row's edge.
double AirPortCompanyViewController::heightForRow(ui::TableView&, ui::IndexPath) { return kRowHeight; }

std::shared_ptr<ui::TableViewCell> AirPortCompanyViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    const auto airline = AirPortCompanyModel::initWithDic(currentList().at(static_cast<std::size_t>(ip.row)));
    auto cell = t.dequeueReusableCell("airLineCell");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "airLineCell");
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        auto logo = std::make_shared<LogoImageView>(ui::Rect(15, 10, 40, 40));
        logo->setBackgroundColor(ui::Color::white());
        logo->setTag(kLogoTag);
        auto name = std::make_shared<ui::Label>(ui::Rect(65, 10, 220, 40));
        name->setFont(ui::Font::system(13));
        name->setTextColor(ui::Color::black());
        name->setTag(kNameTag);
        cell->contentView()->addSubview(logo);
        cell->contentView()->addSubview(name);
    }
    if (auto logo = std::dynamic_pointer_cast<LogoImageView>(cell->contentView()->viewWithTag(kLogoTag))) {
        // Cleared first, so a reused cell does not show its former airline's logo while the new
        // one loads or when this airline has no logo address.
        logo->setImage(ui::Image());
        if (!airline.logoURL.empty()) logo->getImageFromURL(airline.logoURL);
    }
    if (auto name = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kNameTag)))
        name->setText(airline.airLineName);
    // Redone for reused cells too, because the lines depend on whether the row is first or last.
    airportguide::placeRowLines(*cell, ip.row, numberOfRows(t, ip.section), kRowHeight, true);
    return cell;
}

void AirPortCompanyViewController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    t.deselectRow(ip, true);
    const auto airline = AirPortCompanyModel::initWithDic(currentList().at(static_cast<std::size_t>(ip.row)));
    // A new detail screen is made for each tap. All its values are set before the push, so they
    // are in place when its view loads.
    auto detail = std::make_shared<AirPortCompanyDetailViewController>();
    detail->setIsPhoneNumber(false);
    detail->setMyModel(airline);
    detail->setTitleArray(AirPortCompanyModel::getAirPortCompanyTitleArray());
    // Titles and values are matched by index, five of each, so both lists must keep the same
    // order.
    detail->setNameArray(AirPortCompanyDetailData::getNameArrayWithModel(airline));
    // The detail screen also hands this title to its probe when the web address is tapped.
    detail->setTitle(airline.airLineName);
    navigationController()->push(detail, true);
}
