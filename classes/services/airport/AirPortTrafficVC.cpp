/*
 * Lists the transport types of the selected terminal and opens the one tapped. It plugs into
 * AirPortHelpDetailViewController by overriding its request, empty text and path, and reads the
 * current list, terminal ids and segment number back from it. A tapped row leads either to the
 * native list of lines or, through the page probe, to a web page.
 */
#include "classes/services/airport/AirPortTrafficVC.h"

#include "classes/common/InternationalUtil.h"
#include "platform/ui/NavigationController.h"
#include "classes/services/airport/AirPortHelpService.h"
#include "classes/services/airport/AirPortPageProbe.h"
#include "classes/services/airport/AirPortTrafficDetailVC.h"
#include "classes/services/airport/AirPortTrafficModel.h"

AirPortTrafficVC::AirPortTrafficVC() { setTitle(localized("trip_airpoitHelp_controller_00013", "机场交通")); }

void AirPortTrafficVC::viewDidLoad() {
    AirPortHelpDetailViewController::viewDidLoad();
    // Made before the terminals are started, because didSelectRow uses the probe without a null
    // check.
    probe_ = std::make_shared<AirPortPageProbe>(selfAs<MyNavigationViewController>());
    startTerminals();
}

void AirPortTrafficVC::requestTerminalList(const std::optional<std::string>& terId, ListHandler success,
                                           TextHandler error) {
    AirPortHelpService().getTrafficListWithAirPortId(airPortID(), terId, std::move(success), std::move(error));
}

std::string AirPortTrafficVC::emptyListText() const {
    return localized("trip_airpoitHelp_controller_00014", "暂无相应的餐饮酒店信息！");
}

std::string AirPortTrafficVC::terminalRequestPath() const { return AirPortHelpHttpRequest::kTrafficPath; }

int AirPortTrafficVC::numberOfRows(ui::TableView&, int) { return static_cast<int>(currentList().size()); }

std::shared_ptr<ui::TableViewCell> AirPortTrafficVC::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    // The JSON element is parsed anew for each cell and again on a tap; no models are kept beside
    // currentList().
    return listCell(t, AirPortTrafficModel::initWithDic(currentList().at(static_cast<std::size_t>(ip.row))).trafficTypeName);
}

void AirPortTrafficVC::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    t.deselectRow(ip, true);
    const auto model = AirPortTrafficModel::initWithDic(currentList().at(static_cast<std::size_t>(ip.row)));
    if (model.isHtmlContent == "0") {
        auto lines = std::make_shared<AirPortTrafficDetailVC>();
        lines->setTitle(model.trafficTypeName);
        // With no airport id set, the next screen gets an empty text.
        lines->setAirPortId(airPortID().value_or(""));
        const auto& ids = terIdArray();
        // The segment number serves as an index into the terminal ids. With two ids, segment 1
        // gives the second one and segment 2 gives "".
        lines->setTerId(currentSegNO() < static_cast<int>(ids.size()) ? ids[static_cast<std::size_t>(currentSegNO())] : "");
        lines->setTrafficTypeId(model.trafficTypeId);
        navigationController()->push(lines, true);
    } else if (model.isHtmlContent == "1") {
        // The web screen is titled with the transport type and the error page with this screen's
        // own title. The false opens the address as listed, not the one reached after redirects,
        // and 30 is the request's timeout.
        probe_->start({model.url, model.trafficTypeName, title(), false, 30});
    }
}
