/*
 * Shows the shop and lodging categories of the selected terminal. The base class runs the
 * terminals and asks this class for the request, the path and the empty text; the rows then come
 * from currentList(). Choosing a category opens a page that asks for its shops with the same
 * airport and terminal.
 */
#include "classes/services/airport/ShopingViewController.h"

#include "classes/common/InternationalUtil.h"
#include "classes/services/airport/AirPortGuideViews.h"
#include "classes/services/airport/ShopingDataCenter.h"
#include "classes/services/airport/ShoppingDetailViewController.h"
#include "platform/foundation/Values.h"
#include "platform/ui/NavigationController.h"

ShopingViewController::ShopingViewController() {
    setTitle(localized("trip_airpoitHelp_controller_00024", "住宿及购物"));
}

void ShopingViewController::viewDidLoad() {
    // The base view is loaded first, and only then are the terminals started.
    AirPortHelpDetailViewController::viewDidLoad();
    startTerminals();
}

void ShopingViewController::requestTerminalList(const std::optional<std::string>& terId, ListHandler success,
                                                TextHandler error) {
    // Missing ids become empty strings, so both parameters are still posted.
    ShopingDataCenter::getShopingData_DataCenterWithAirportId(airPortID().value_or(""), terId.value_or(""),
                                                              std::move(success), std::move(error));
}

std::string ShopingViewController::emptyListText() const {
    return localized("trip_airpoitHelp_controller_00025", "暂无相应的餐饮酒店信息！");
}

std::string ShopingViewController::terminalRequestPath() const { return ShoppingEngine::kTypePath; }

int ShopingViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(currentList().size()); }

std::shared_ptr<ui::TableViewCell> ShopingViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    // The row indexes the current terminal's list directly; at() throws if the two are out of
    // step.
    const auto& type = currentList().at(static_cast<std::size_t>(ip.row));
    auto cell = listCell(t, foundation::values::stringValue(foundation::values::field(type, "typeName")));
    airportguide::placeRowLines(*cell, ip.row, numberOfRows(t, ip.section), t.rowHeight(), true);
    return cell;
}

void ShopingViewController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    t.deselectRow(ip, true);
    using foundation::values::field;
    using foundation::values::stringValue;
    const auto& type = currentList().at(static_cast<std::size_t>(ip.row));
    // All ids must be set before the push, since the page posts with them as soon as its view
    // loads.
    auto shops = std::make_shared<ShoppingDetailViewController>();
    shops->setTitle(stringValue(field(type, "typeName")));
    shops->setTypeId(stringValue(field(type, "typeId")));
    shops->setAirportId(airPortID().value_or(""));
    const auto& ids = terIdArray();
    // Without terminals there is no id to index: no ids and segment 0 give an empty id, while two
    // ids and segment 1 give the second.
    shops->setTerId(currentSegNO() < static_cast<int>(ids.size()) ? ids[static_cast<std::size_t>(currentSegNO())] : "");
    navigationController()->push(shops, true);
}
