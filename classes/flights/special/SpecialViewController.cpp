/*
 * Runs the special-fare list: it loads destinations and themes, shows the rows of one departure,
 * and opens tickets, pickers and banner links. The text of the departure label is the selected
 * departure; rows, codes and picker contents are worked out from it. The city reply fills the
 * departure entries, then the label, then cityArrayStart_, and an arrival or theme choice filters
 * that array into endScreenArray_. A departure choice changes the label, and the rows follow when
 * the screen next appears. Tapping a row first fetches a key pair and then pushes the ticket
 * screen.
 */
#include "classes/flights/special/SpecialViewController.h"

#include <exception>

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/special/SpeciaCityListViewController.h"
#include "classes/flights/special/SpecialCells.h"
#include "classes/flights/special/SpecialDetaileViewController.h"
#include "classes/flights/special/SpecialModel.h"
#include "classes/flights/special/SpecialService.h"
#include "classes/flights/special/SpecialTicketData.h"
#include "classes/web/CommonWebViewController.h"
#include "classes/ads/BVScrollerView.h"
#include "classes/flights/special/SpecialFlightTabs.h"
#include "classes/flights/search/FlightLinkActions.h"
#include "classes/web/PageLinkKeys.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"

namespace {
using nlohmann::json;
using foundation::values::field;
using foundation::values::stringValue;

constexpr double kSpecialHeaderHeight = 44;

std::string homeAllText() { return localized("trip_flights_controller_special_city_010012", "所有"); }
std::string homeNoDataText() { return localized("trip_flights_controller_special_city_010016", "暂无数据"); }
std::string homeText(const json& dict, const char* key) { return stringValue(field(dict, key)); }

// One missing or empty value is enough to refuse the jump; a flight search needs both cities and
// the date.
bool homeHasAllThree(const json& jump) {
    for (const char* key : {"FromCityForJump", "ToCityForJump", "GoDateForJump"})
        if (homeText(jump, key).empty()) return false;
    return true;
}
} // namespace

SpecialViewController::SpecialViewController(std::string nibName) : MyNavigationViewController(std::move(nibName)) {}

// These labels hold the selection itself, not a copy of it, so setting their text changes what
// later lookups find. Before the views are built the names are empty.
std::string SpecialViewController::departureName() const { return startCityLabel_ ? startCityLabel_->text() : ""; }
std::string SpecialViewController::arrivalName() const { return endCityLabel_ ? endCityLabel_->text() : ""; }

// Reads isHomeViewPush_ for the layout, so that flag has to be set before the view loads.
void SpecialViewController::buildViews() {
    auto self = selfAs<SpecialViewController>();
    const double width = view()->bounds().width();
    auto half = [&](double x, std::shared_ptr<ui::Label>& title, std::shared_ptr<ui::Label>& value,
                    std::shared_ptr<ui::Button>& button, const char* id) {
        button = std::make_shared<ui::Button>(ui::Rect(x, 0, width / 2, kSpecialHeaderHeight));
        button->setAccessibilityIdentifier(id);
        title = std::make_shared<ui::Label>(ui::Rect(15, 12, 65, 20));
        title->setFont(ui::Font::system(14));
        title->setTextColor(ui::Color::rgb(128, 128, 128));
        // Starts at 80 and leaves 10 free at the right: on a view 320 wide each half is 160 and
        // the value gets 70, ending at 150.
        value = std::make_shared<ui::Label>(ui::Rect(80, 12, width / 2 - 90, 20));
        value->setFont(ui::Font::system(15));
        button->addSubview(title);
        button->addSubview(value);
        view()->addSubview(button);
    };
    half(0, startTitleName_, startCityLabel_, startButton_, "startCity");
    half(width / 2, endCityTitleName_, endCityLabel_, endButton_, "endCity");
    startButton_->addAction(ui::TouchUpInside, ifAlive(self, [](SpecialViewController& s) { s.startCity(nullptr); }));
    endButton_->addAction(ui::TouchUpInside, ifAlive(self, [](SpecialViewController& s) { s.endCity(nullptr); }));

    // The list takes the tab bar's place when the screen is pushed alone.
    const double bottom = isHomeViewPush_ ? 0 : 44;
    // In a view 600 high the list gets 512 as a tab and 556 when pushed alone. The frame is kept
    // as the full size from which the banner height is later taken.
    listFrame_ = ui::Rect(0, kSpecialHeaderHeight, width, view()->bounds().height() - kSpecialHeaderHeight - bottom);
    listTableView_ = std::make_shared<ui::TableView>(listFrame_);
    listTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    listTableView_->setDataSource(self);
    listTableView_->setDelegate(self);
    view()->addSubview(listTableView_);
}

void SpecialViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    buildViews();
    auto self = selfAs<SpecialViewController>();
    // Themes are optional: a failure or an empty reply raises no alert and leaves themeDestArray_
    // as it was. The arrival picker reads them when it is opened.
    SpecialService().getThemeDestWithsuccess(
        ifAlive(self,
                [](SpecialViewController& s, const json& reply) {
                    if (!reply.is_array() || reply.empty()) return;
                    s.themeDestArray_ = reply;
                    s.listTableView_->reloadData();
                }),
        [](const std::string&) {});
    startTitleName_->setText(localized("trip_flights_controller_special_city_01002", "出发城市"));
    endCityTitleName_->setText(localized("trip_flights_controller_special_city_01003", "到达"));
    isEndCityName_ = false;
    ProgressIndicator::showDialWithView(view());
    SpecialService().getSpecialCityListWithsuccess(
        ifAlive(self, [](SpecialViewController& s, json reply) { s.onCityReply(std::move(reply)); }),
        ifAlive(self, [](SpecialViewController& s, const std::string& text) {
            ProgressIndicator::hideDialWithView(s.view());
            s.alertIfOnTop({}, text);
        }));
    // These lines run after both requests are started and rely on the replies coming later: a city
    // reply handled inside the call would have its names cleared here and would be matched before
    // codeThree_ is set.
    startCityLabel_->setText("");
    endCityLabel_->setText("");
    codeThree_ = kDefaultDeparture;
}

void SpecialViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    if (auto tabs = tabBarController()) tabs->setTitle(localized("trip_flights_controller_02003", "特价机票"));
    // This is where a departure chosen in the picker takes effect: textFromeIndex only changes the
    // label, and the return from the picker brings control here to rebuild the rows.
    computeDepartureRows();
    // The list fills what the screen was given, less the tab bar's place when it is a tab.
    const auto bounds = view()->bounds();
    const double bottom = isHomeViewPush_ ? 0 : 44;
    listFrame_ = ui::Rect(0, kSpecialHeaderHeight, bounds.width(), bounds.height() - kSpecialHeaderHeight - bottom);
    // The banner's height is taken from a copy, so repeated appearances do not shrink the list
    // further. Without this step, coming back would stretch the list over the space given up to
    // the banner.
    auto frame = listFrame_;
    if (banner_) frame.size.height -= kBannerHeight;
    listTableView_->setFrame(frame);
    // False because the first appearance can come before the city reply, when an empty list does
    // not yet mean that there is no data.
    showListOrNoData(false);
}

// Takes the reply by value so the large dictionary can be moved out rather than copied. Each early
// return must hide the progress indicator that viewDidLoad put up.
void SpecialViewController::onCityReply(json reply) {
    if (!reply.is_object() || reply.empty()) {
        ProgressIndicator::hideDialWithView(view());
        alertIfOnTop({}, localized("increment_select_seat_controller_01003", "加载信息失败"));
        return;
    }
    if (homeText(reply, "statusCode") != "Y") {
        ProgressIndicator::hideDialWithView(view());
        alertIfOnTop({}, homeText(reply, "statusDescription"));
        return;
    }
    auto dic = reply.find("specialTicketDic");
    // A missing or mistyped dictionary becomes an empty object, so the steps below yield no cities
    // and the screen ends in the no-data state instead of failing.
    allCityListDic_ = dic != reply.end() && dic->is_object() ? std::move(*dic) : json::object();
    keyAndCodeArray_ = SpecialModel().returnSpecialTickFromeDic(allCityListDic_);
    startCityArray_ = json::array();
    for (const auto& entry : keyAndCodeArray_) {
        const std::string code = homeText(entry, "oriCityCode");
        // An entry with code PVG matches whatever codeThree_ holds, and when several entries
        // match, the last one names the departure. With no match the label stays as it was.
        if (code == codeThree_ || code == "PVG") startCityLabel_->setText(homeText(entry, "oriCityName"));
        startCityArray_.push_back({{"oriCityName", homeText(entry, "oriCityName")}, {"oriCityEName", homeText(entry, "oriCityEName")}});
    }
    // Must follow the loop, since it looks the rows up by the name just put in the label.
    computeDepartureRows();
    endCityLabel_->setText(departureName().empty() ? "" : homeAllText());
    listTableView_->reloadData();
    ProgressIndicator::hideDialWithView(view());
    loadBanners();
    showListOrNoData(true);
}

// Goes from the label's name to a code and from the code to rows. If SHA has three rows and PVG
// two, the result is five rows with the SHA ones first; duplicates between the two are kept. An
// unknown name gives an empty array.
void SpecialViewController::computeDepartureRows() {
    auto code = SpecialModel().getThreeCodeFromDataArray(keyAndCodeArray_, departureName());
    // Shanghai is one departure whichever of its airports the name resolved to.
    if (code == "PVG") code = "SHA";
    json rows = json::array();
    auto add = [&](const std::string& key) {
        const auto& list = field(allCityListDic_, key);
        if (list.is_array())
            for (const auto& r : list) rows.push_back(r);
    };
    if (code) {
        add(*code);
        if (*code == "SHA") add("PVG");
    }
    cityArrayStart_ = std::move(rows);
}

// With the flag set, an empty result swaps the list for a centred text; without it, the list is
// reloaded even if it is empty. The existence of noDataLabel_ also records that the list is
// hidden, so removing the label and showing the list again belong together.
void SpecialViewController::showListOrNoData(bool noDataWhenEmpty) {
    const bool empty = shownRows().empty();
    if (empty && noDataWhenEmpty) {
        listTableView_->setHidden(true);
        if (!noDataLabel_) {
            noDataLabel_ = std::make_shared<ui::Label>(ui::Rect(0, 0, view()->bounds().width(), 30));
            noDataLabel_->setTextAlignment(ui::TextAlignment::Center);
            noDataLabel_->setFont(ui::Font::system(15));
            noDataLabel_->setCenter(view()->bounds().center());
            view()->addSubview(noDataLabel_);
        }
        noDataLabel_->setText(homeNoDataText());
        return;
    }
    // A departure with destinations brings the list back.
    if (!empty && noDataLabel_) {
        noDataLabel_->removeFromSuperview();
        noDataLabel_.reset();
        listTableView_->setHidden(false);
    }
    listTableView_->reloadData();
}

int SpecialViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(shownRows().size()); }

std::shared_ptr<ui::TableViewCell> SpecialViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    auto cell = std::dynamic_pointer_cast<SpecialCell>(t.dequeueReusableCell("SpecialCell"));
    if (!cell) cell = SpecialCell::create();
    const auto& rows = shownRows();
    // A row index past the end yields an empty object, and so a cell with blank arrival and price
    // rather than an out-of-range read.
    const json row = ip.row < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(ip.row)] : json::object();
    cell->startLabel->setText(departureName());
    cell->endLabel->setText(homeText(row, "arrCityName"));
    cell->priceLabel->setText(homeText(row, "minPriceDisplay"));
    cell->setIsLastRow(ip.row + 1 == static_cast<int>(rows.size()));
    return cell;
}

void SpecialViewController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    t.deselectRow(ip, true);
    indexPathOne_ = ip;
    const auto& rows = shownRows();
    // The rows can have been replaced since the cell was drawn, so the index is checked against
    // the current ones.
    if (ip.row < 0 || ip.row >= static_cast<int>(rows.size())) return;
    const json& row = rows[static_cast<std::size_t>(ip.row)];
    if (!row.is_object() || row.empty()) return;
    openTickets(row, homeText(row, "arrCityName"));
}

// The ticket screen needs keys that arrive later, so the row and both shown names are copied at
// the tap; a departure changed meanwhile does not alter the title. The screen is held weakly and
// may be gone by then, while the data object is held strongly because its myPassword is read in
// the handler.
void SpecialViewController::openTickets(const json& row, const std::string& arrivalShown) {
    auto data = SpecialTicketData::initWithCoder(row);
    std::weak_ptr<SpecialViewController> weak = selfAs<SpecialViewController>();
    const std::string departure = departureName();
    data->getSpecialListDicWithSuccess(
        [weak, data, row, departure, arrivalShown](const SpecialTicketData::Query& query) {
            auto s = weak.lock();
            if (!s) return;
            if (query.empty()) {
                s->alertIfOnTop({}, RequestResult::networkMessage());
                return;
            }
            auto detail = std::make_shared<SpecialDetaileViewController>();
            detail->setDataDic(row);
            const bool english = InternationalUtil::userLanguage() == "en";
            const std::string arrow = ui::Device::systemVersionNumber() >= 7 ? " → " : "  → ";
            // English titles use the codes, as in "SHA → PEK"; other languages use the names seen
            // at the tap.
            detail->setTitle(english ? homeText(row, "oriCityCode") + arrow + homeText(row, "arrCityCode")
                                     : departure + arrow + arrivalShown);
            detail->setKeyDic(query);
            detail->setPassKey(data->myPassword);
            detail->setHidesBottomBarWhenPushed(true);
            auto nav = s->navigationController();
            if (!nav) return;
            // As a tab, this screen is not itself on the navigation stack; its tab bar controller
            // is. The push therefore needs either a screen pushed alone or a tab bar controller on
            // top.
            const bool asTab = std::dynamic_pointer_cast<ui::TabBarController>(nav->topViewController()) != nullptr;
            if (s->isHomeViewPush_ || asTab) s->pushIfOnTop(detail);
        },
        ifAlive(weak, [](SpecialViewController& s, const std::string& message) { s.alertIfOnTop({}, message); }));
}

// ---- pickers --------------------------------------------------------------------------------

void SpecialViewController::startCity(ui::View*) {
    auto picker = std::make_shared<SpeciaCityListViewController>();
    picker->setIsEndCity(false);
    picker->setStartCity(startCityArray_);
    picker->setStartCityName(departureName());
    // The position saved by the last departure choice, handed back to the next picker.
    picker->setIndex(myIndexPath_);
    picker->setDelegate(selfAs<SpecialViewController>());
    if (auto nav = navigationController()) nav->push(picker, true);
}

// Matches the name without regard to case and takes the first hit, whereas computeDepartureRows
// asks SpecialModel for an exact match and gets the last. The code is upper-cased before the
// airport test, so "pvg" also becomes "SHA". An unknown name gives empty text.
std::string SpecialViewController::departureCodeForPicker() const {
    const std::string name = departureName();
    if (name.empty() || keyAndCodeArray_.empty()) return "";
    for (const auto& entry : keyAndCodeArray_) {
        if (!StringUtil::equalsIgnoreCase(homeText(entry, "oriCityName"), name)) continue;
        std::string code = homeText(entry, "oriCityCode");
        // The cast to unsigned char is required, as toupper is undefined for negative char values.
        for (auto& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return code == "PVG" ? "SHA" : code;
    }
    return "";
}

void SpecialViewController::endCity(ui::View*) {
    auto picker = std::make_shared<SpeciaCityListViewController>();
    picker->setIsEndCity(true);
    // Themes are narrowed to the current departure by its name, while the cities below come from
    // the rows already computed for it.
    picker->setThemArray(SpecialModel().selectThemeDestFromeStartCity(departureName(), themeDestArray_));
    picker->setEndCityName(arrivalName());
    picker->setEndCity(cityArrayStart_);
    picker->setStartCityCode(departureCodeForPicker());
    picker->setDelegate(selfAs<SpecialViewController>());
    if (auto nav = navigationController()) nav->push(picker, true);
}

// The picker's answer for a single city. A departure resets the arrival to the "all" text, because
// the old arrival may not be served from the new city; cityArrayStart_ still holds the old rows
// until viewWillAppear rebuilds it.
void SpecialViewController::textFromeIndex(const std::string& name, bool isEndCity, ui::IndexPath indexPath) {
    if (!isEndCity) {
        myIndexPath_ = indexPath;
        startCityLabel_->setText(name);
        endCityLabel_->setText(homeAllText());
        isEndCityName_ = false;
        listTableView_->reloadData();
        return;
    }
    isEndCityName_ = true;
    endCityLabel_->setText(name);
    // The "all" text is compared as displayed, so it has to come from the same localized lookup as
    // the name the picker returns. Any other name filters the departure's rows.
    endScreenArray_ = name == homeAllText() ? cityArrayStart_
                                        : SpecialModel().getEndCityListAndPriceFromeEndCityName(name, cityArrayStart_);
    listTableView_->reloadData();
}

// The picker's answer for a theme: the label shows the theme's title, and the rows are those of
// its cities within the current departure.
void SpecialViewController::textFromeTitleArray(const json& themeDestCityList, const std::string& titleName,
                                                bool isEndCity) {
    if (!isEndCity) {
        isEndCityName_ = false;
        return;
    }
    isEndCityName_ = true;
    endCityLabel_->setText(titleName);
    endScreenArray_ = SpecialModel().getThemeDestCityListAndPriceFromeThemeArray(themeDestCityList, cityArrayStart_);
    // The no-data text is allowed only while no departure cities are loaded; afterwards a theme
    // without matching rows shows an empty list.
    showListOrNoData(startCityArray_.empty());
}

// ---- banners --------------------------------------------------------------------------------

void SpecialViewController::loadBanners() {
    // The flag is set before sending, so the banners are requested once per screen and a failed
    // request is not repeated.
    if (bannersAsked_) return;
    bannersAsked_ = true;
    std::weak_ptr<SpecialViewController> weak = selfAs<SpecialViewController>();
    // Started from a short-lived worker, as the strip's listing always was; it answers on main.
    foundation::Dispatch::globalAsync([weak] {
        SpecialService().getTemplateCodeWithsuccess(
            ifAlive(weak, [](SpecialViewController& s, const json& reply) { s.onBannerReply(reply); }),
            [](const std::string&) {});
    });
}

void SpecialViewController::onBannerReply(const json& reply) {
    // A banner already in place is kept, so a further reply cannot add a second strip.
    if (homeText(reply, "statusCode") != "Y" || banner_) return;
    guangGaoArray_ = json::array();
    std::vector<std::string> images;
    const auto& list = field(reply, "advertisementDtos");
    if (list.is_array())
        for (const auto& ad : list)
            if (!homeText(ad, "adImg").empty()) {
                // Both arrays grow together and skip banners without an image, so a page number is
                // also the index into guangGaoArray_. buttonClick depends on this.
                guangGaoArray_.push_back(ad);
                images.push_back(homeText(ad, "adImg"));
            }
    if (images.empty()) return;
    banner_ = BVScrollerView::initWithNameArr(images, kBannerHeight, selfAs<SpecialViewController>());
    banner_->setVDelegate(selfAs<SpecialViewController>());
    // Each page reads its banner's name (pages lie side by side, one strip width each).
    for (const auto& page : banner_->imageSV()->subviews()) {
        const double width = page->frame().width();
        if (width <= 0) continue;
        // Adding 0.5 rounds to the nearest page: x 639.9 at width 320 gives 1.9997, which would
        // otherwise be cut to 1 instead of 2.
        const auto i = static_cast<std::size_t>(page->frame().x() / width + 0.5);
        if (i < guangGaoArray_.size()) page->setAccessibilityLabel(homeText(guangGaoArray_[i], "adName"));
    }
    // The list gives up the strip's height half a second later. listFrame_ itself stays at full
    // size, so viewWillAppear can apply the same reduction without adding to it.
    foundation::Dispatch::after(0.5, ifAlive(selfAs<SpecialViewController>(), [](SpecialViewController& s) {
        auto frame = s.listFrame_;
        frame.size.height -= kBannerHeight;
        s.listTableView_->setFrame(frame);
    }));
}

// The first matching marker decides where a tap leads, and a link with none of them opens as a web
// page. A flight link lacking a city or the date does nothing; it does not fall through to the web
// page. Exceptions thrown on the way are shown as an alert.
void SpecialViewController::buttonClick(int index) {
    if (index < 0 || index >= static_cast<int>(guangGaoArray_.size())) return;
    const json& ad = guangGaoArray_[static_cast<std::size_t>(index)];
    const std::string raw = homeText(ad, "adUrl");
    if (StringUtil::isEmpty(raw)) return;
    try {
        const std::string link = Url::escapeAddress(raw);
        std::weak_ptr<MyNavigationViewController> weak = selfAs<MyNavigationViewController>();
        // The keys are read from the link's query by name, whichever field comes first.
        if (link.find("gotoAppFlightRes=true") != std::string::npos) {
            const json jump = PageLinkKeys::flightJumpFromQuery(link);
            if (homeHasAllThree(jump)) FlightLinkActions::runResultSearch(weak, jump);
        } else if (link.find("gotoApp=true") != std::string::npos) {
            const json jump = PageLinkKeys::flightJumpFromQuery(link);
            if (homeHasAllThree(jump)) openFlightTabs(jump);
        } else if (link.find("gotoActivityFlights=0") != std::string::npos) {
            FlightLinkActions::pushToActivityFlights(weak, link);
        } else {
            openWebPage(link, ad);
        }
    } catch (const std::exception& e) {
        Notify::showAlertDialog({}, std::string(e.what()));
    }
}

void SpecialViewController::openWebPage(const std::string& link, const json& ad) {
    auto page = std::make_shared<CommonWebViewController>();
    const auto flags = PageLinkKeys::pageFlags(link);
    page->setIsAct(flags.isAct);
    page->setIsShare(flags.isShare);
    if (flags.hasActTime) {
        // Without "&isShare=" after it, the time runs to the next parameter.
        std::string actTime = flags.actTime.value_or("");
        if (!flags.actTime) {
            // The 8 is the length of "actTime=". From "actTime=123&x=1" this takes "123"; with no
            // further parameter, find returns npos and the rest of the link is taken.
            const std::string rest = link.substr(link.find("actTime=") + 8);
            actTime = rest.substr(0, rest.find('&'));
        }
        page->setAdDate(StringUtil::formatterStringToDate(actTime, "yyyyMMddHHmmss"));
    }
    if (flags.shareContent) page->setShareContent(flags.shareContent);
    page->setUrlString(link);
    // A banner without a name leaves the page's title unset here.
    if (!homeText(ad, "adName").empty()) page->setTitle(homeText(ad, "adName"));
    if (auto nav = navigationController()) nav->push(page, true);
}

// The three jump values are checked by buttonClick before this call and are not checked again
// here.
void SpecialViewController::openFlightTabs(const json& jump) {
    SpecialFlightTabs::open(selfAs<SpecialViewController>(), jump);
}

void SpecialViewController::flightBack(ui::View*) { SpecialFlightTabs::flightBack(*this); }
