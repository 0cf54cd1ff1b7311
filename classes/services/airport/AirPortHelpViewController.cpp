/*
 * Shows the current airport with a button to change it and a grid of six entries that open the
 * guide's screens. Loading runs in two steps: toRequestList fetches the airport groups and finds
 * the airport by name, then getAirPortCompanyWithAirportId fetches its terminals. The airport id
 * and the terminals go into the shared AirPortPublicData, where the opened screens can read them.
 * A choice made in the city list comes back through selectAirPortWithDic, which saves the name and
 * repeats the second step. Each entry first asks terminalsKnown and opens nothing without
 * terminals.
 */
#include "classes/services/airport/AirPortHelpViewController.h"

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/services/airport/AirPortCityListViewController.h"
#include "classes/services/airport/AirPortCompanyDetailViewController.h"
#include "classes/services/airport/AirPortCompanyViewController.h"
#include "classes/services/airport/AirPortHelpService.h"
#include "classes/services/airport/AirPortList.h"
#include "classes/services/airport/AirPortPublicData.h"
#include "classes/services/airport/AirPortTrafficVC.h"
#include "classes/services/airport/ServiceViewController.h"
#include "classes/services/airport/ShopingViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/TabBarController.h"

namespace {
constexpr double kEntryTop = 110;
constexpr double kEntryWidth = 100;
constexpr double kEntryHeight = 90;
} // namespace

void AirPortHelpViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    // Set on each appearance, because the title belongs to the tab bar controller and not to this
    // screen. There may be no such controller, hence the test.
    if (auto bar = tabBarController()) bar->setTitle(localized("trip_flights_controller_02004", "机场助手"));
}

void AirPortHelpViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(ui::Color::white());
    airPortLabel_ = std::make_shared<ui::Label>(ui::Rect(15, 20, 190, 40));
    airPortLabel_->setFont(ui::Font::boldSystem(17));
    airPortLabel_->setAccessibilityIdentifier("airPortName");
    root->addSubview(airPortLabel_);
    selectButton_ = std::make_shared<ui::Button>(ui::Rect(215, 25, 90, 30));
    selectButton_->setTitle(localized("trip_airpoitHelp_controller_00001", "选择机场"));
    selectButton_->setAccessibilityIdentifier("selectAirPort");
    selectButton_->addAction(ui::TouchUpInside, ifAlive(selfAs<AirPortHelpViewController>(),
                                                        [](AirPortHelpViewController& s, ui::Control& c) {
                                                            s.selcetAirPortCity(&c);
                                                        }));
    root->addSubview(selectButton_);

    addEntry(0, localized("trip_airpoitHelp_controller_00005", "入驻\n航空公司"), "airPortCompany",
             &AirPortHelpViewController::airPointCompany);
    addEntry(1, localized("trip_airpoitHelp_controller_00013", "机场交通"), "airPortTraffic",
             &AirPortHelpViewController::airPortTraffic);
    addEntry(2, localized("trip_airpoitHelp_controller_00008", "常用电话"), "usefulPhoneNum",
             &AirPortHelpViewController::usefulPhoneNum);
    addEntry(3, localized("trip_airpoitHelp_controller_00024", "住宿及购物"), "hotelAndShopping",
             &AirPortHelpViewController::hotelAndShopping);
    addEntry(4, localized("trip_airpoitHelp_controller_00015", "机场设施"), "airPortFacilities",
             &AirPortHelpViewController::airPortFacilities);
    addEntry(5, localized("trip_airpoitHelp_controller_00016", "机场服务"), "airPointService",
             &AirPortHelpViewController::airPointService);

    // selcetAirPortCity dereferences listDic_, and the button can be tapped before the list
    // arrives, so it has to point to an empty object from the start.
    listDic_ = std::make_shared<const nlohmann::json>(nlohmann::json::object());
    toRequestList();
    companyLabel_->setText(localized("trip_airpoitHelp_controller_00005", "入驻\n航空公司"));
}

// Places one entry in a grid of three columns and ties its tap to the given method. The index
// decides both the position and which label member keeps the caption, so two entries must not
// share one.
std::shared_ptr<ui::Button> AirPortHelpViewController::addEntry(int index, const std::string& caption,
                                                                const std::string& id,
                                                                void (AirPortHelpViewController::*action)(ui::View*)) {
    // Index 4 is column 1 of row 1: x = 10 + 1 * 105 = 115 and y = 110 + 1 * 100 = 210. The row
    // relies on integer division, 4 / 3 = 1. The third column ends at 320.
    const double x = 10 + (index % 3) * (kEntryWidth + 5);
    const double y = kEntryTop + (index / 3) * (kEntryHeight + 10);
    auto button = std::make_shared<ui::Button>(ui::Rect(x, y, kEntryWidth, kEntryHeight));
    button->setAccessibilityIdentifier(id);
    button->setBackgroundColor(ui::Color::rgb(240, 240, 240));
    // The caption lies on the button and lets touches through to it.
    auto label = std::make_shared<ui::Label>(ui::Rect(0, 0, kEntryWidth, kEntryHeight));
    // Zero means no limit on lines, which lets a caption with a line break show in full.
    label->setNumberOfLines(0);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setUserInteractionEnabled(false);
    label->setText(caption);
    button->addSubview(label);
    // Read out (and found) as one line.
    std::string spoken = caption;
    // "入驻\n航空公司" becomes "入驻航空公司" here, while the visible label keeps its break.
    std::erase(spoken, '\n');
    button->setAccessibilityLabel(spoken);
    button->addAction(ui::TouchUpInside, ifAlive(selfAs<AirPortHelpViewController>(),
                                                 [action](AirPortHelpViewController& s, ui::Control& c) {
                                                     (s.*action)(&c);
                                                 }));
    view()->addSubview(button);
    // Entries 4 and 5 keep no label member. viewDidLoad writes to companyLabel_ later, so entry 0
    // has to be added before that.
    switch (index) {
    case 0: companyLabel_ = label; break;
    case 1: trafficLabel_ = label; break;
    case 2: callLabel_ = label; break;
    case 3: shoppingLabel_ = label; break;
    default: break;
    }
    return button;
}

// The dial shown here stays up across both requests. When an airport is found, the terminal
// request takes it down. Every path that ends earlier has to hide it itself.
void AirPortHelpViewController::toRequestList() {
    ProgressIndicator::showDialWithView(view());
    std::weak_ptr<AirPortHelpViewController> weak = selfAs<AirPortHelpViewController>();
    AirPortHelpService().getAirPortListWithsuccess(
        [weak](const nlohmann::json& groups) {
            auto self = weak.lock();
            if (!self) return;
            // An empty list ends the loading without an alert and leaves listDic_ as it was.
            if (StringUtil::isEmptyByDictionary(groups)) {
                ProgressIndicator::hideDialWithView(self->view());
                return;
            }
            // The groups are copied into a new object and the pointer is swapped, so anyone still
            // holding the earlier pointer keeps unchanged data.
            auto dic = std::make_shared<nlohmann::json>(nlohmann::json::object());
            for (const auto& [letter, airports] : groups.items()) (*dic)[letter] = airports;
            self->listDic_ = std::move(dic);
            // The name was stored by selectAirPortWithDic. With none saved, as on a first start,
            // the default airport is looked up instead.
            std::string name = foundation::UserDefaults::standard().stringForKey(kTitleNameKey);
            if (StringUtil::isEmpty(name)) name = localized("trip_airpoitHelp_controller_00006", "上海虹桥机场");
            const auto airport = AirPortList::setSearchAirPortWithTitle(name, *self->listDic_);
            // No airport was found under that name, so the label and the shared id stay as they
            // are and no terminals are requested.
            if (airport.is_null()) {
                ProgressIndicator::hideDialWithView(self->view());
                return;
            }
            self->showAirPort(airport);
        },
        [weak](const std::string& text) {
            auto self = weak.lock();
            if (!self) return;
            ProgressIndicator::hideDialWithView(self->view());
            self->alertIfOnTop({}, text);
        });
}

// Shows an airport found by toRequestList. It does not save the name, which is done only for an
// airport the user picks, and it counts on the caller having put up the dial.
void AirPortHelpViewController::showAirPort(const nlohmann::json& airport) {
    const auto record = AirPortList::initWithDic(airport);
    airPortLabel_->setText(record.airPortName);
    AirPortPublicData::shareTance()->setAirPortID(record.airportId);
    getAirPortCompanyWithAirportId(record.airportId);
}

// Hides the dial on every reply but never shows it, so callers show it first. The terminals are
// stored in the shared data and not in this screen.
void AirPortHelpViewController::getAirPortCompanyWithAirportId(const std::string& airportId) {
    std::weak_ptr<AirPortHelpViewController> weak = selfAs<AirPortHelpViewController>();
    AirPortHelpService().getAirPortCompanyWithAirPortId(
        airportId,
        [weak](const nlohmann::json& terminals) {
            auto self = weak.lock();
            if (!self) return;
            ProgressIndicator::hideDialWithView(self->view());
            auto shared = AirPortPublicData::shareTance();
            if (StringUtil::isObjectEmpty(terminals)) {
                // Clears what an earlier airport may have left, so that terminalsKnown refuses the
                // entries instead of opening them with the wrong terminals. The error handler
                // below does the same.
                shared->setAirPortCompany(nullptr);
                self->alertIfOnTop({}, localized("trip_airpoitHelp_controller_00009", "暂无该机场航站楼信息"));
                return;
            }
            shared->setAirPortCompany(terminals);
        },
        [weak](const std::string& text) {
            auto self = weak.lock();
            if (!self) return;
            AirPortPublicData::shareTance()->setAirPortCompany(nullptr);
            ProgressIndicator::hideDialWithView(self->view());
            self->alertIfOnTop({}, text);
        });
}

void AirPortHelpViewController::selcetAirPortCity(ui::View*) {
    auto list = std::make_shared<AirPortCityListViewController>();
    list->setDelegate(selfAs<AirPortHelpViewController>());
    list->setIndex(myIndex_);
    list->setSelectName(airPortLabel_->text());
    // Before the groups have arrived there is nothing to hand over, and the city list opens
    // without them. Otherwise it gets the shared pointer, which spares a copy of the whole list.
    if (!StringUtil::isEmptyByDictionary(*listDic_)) list->setMyDic(listDic_);
    pushIfOnTop(list);
}

void AirPortHelpViewController::selectAirPortWithDic(const nlohmann::json& airport, ui::IndexPath index) {
    ProgressIndicator::showDialWithView(view());
    // Handed back to the city list by selcetAirPortCity the next time it opens.
    myIndex_ = index;
    const auto record = AirPortList::initWithDic(airport);
    auto& defaults = foundation::UserDefaults::standard();
    // toRequestList looks the airport up by this name the next time it runs, so the name has to be
    // stored as it appears in the airport record.
    defaults.setString(record.airPortName, kTitleNameKey);
    defaults.synchronize();
    airPortLabel_->setText(record.airPortName);
    AirPortPublicData::shareTance()->setAirPortID(record.airportId);
    getAirPortCompanyWithAirportId(record.airportId);
}

// Guards all six entries. Null, a value that is no array and an empty array all count as unknown.
// The alert is raised here, so callers just return on false.
bool AirPortHelpViewController::terminalsKnown() {
    const auto& terminals = AirPortPublicData::shareTance()->airPortCompany();
    if (terminals.is_array() && !terminals.empty()) return true;
    alertIfOnTop({}, localized("trip_airpoitHelp_controller_00007", "网络连接异常，暂无相应的机场信息！"));
    return false;
}

void AirPortHelpViewController::airPointCompany(ui::View*) {
    if (terminalsKnown()) pushIfOnTop(std::make_shared<AirPortCompanyViewController>());
}

void AirPortHelpViewController::airPortTraffic(ui::View*) {
    if (terminalsKnown()) pushIfOnTop(std::make_shared<AirPortTrafficVC>());
}

void AirPortHelpViewController::usefulPhoneNum(ui::View*) {
    if (!terminalsKnown()) return;
    // The detail screen serves for telephone numbers too, switched by setIsPhoneNumber. It is
    // given the airport id directly, as an empty string when none is set, and is fully set up
    // before it is pushed.
    auto phones = std::make_shared<AirPortCompanyDetailViewController>();
    phones->setTitle(localized("trip_airpoitHelp_controller_00008", "常用电话"));
    phones->setIsPhoneNumber(true);
    phones->setAirPortId(AirPortPublicData::shareTance()->airPortID().value_or(""));
    pushIfOnTop(phones);
}

void AirPortHelpViewController::hotelAndShopping(ui::View*) {
    if (terminalsKnown()) pushIfOnTop(std::make_shared<ShopingViewController>());
}

void AirPortHelpViewController::airPortFacilities(ui::View*) {
    if (!terminalsKnown()) return;
    auto facilities = std::make_shared<ServiceViewController>();
    // Facilities and services open the same screen class, and the flag alone tells them apart: 1
    // here, 0 in airPointService.
    facilities->setFlag(1);
    pushIfOnTop(facilities);
}

void AirPortHelpViewController::airPointService(ui::View*) {
    if (!terminalsKnown()) return;
    auto services = std::make_shared<ServiceViewController>();
    services->setFlag(0);
    pushIfOnTop(services);
}
