/*
 * Lists one airport's facilities or services per terminal and opens the chosen one through the
 * probe. The base class drives the terminals and calls back for the request, the empty text and
 * the path; this class supplies them and draws rows from currentList(). The flag picks the wording
 * and the type requested.
 */
#include "classes/services/airport/ServiceViewController.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/Url.h"
#include "classes/services/airport/AirPortGuideViews.h"
#include "classes/services/airport/AirPortPageProbe.h"
#include "classes/services/airport/ServiceDataCenter.h"
#include "platform/foundation/Values.h"

void ServiceViewController::viewDidLoad() {
    AirPortHelpDetailViewController::viewDidLoad();
    // The title is set once here, so setFlag must come before the view loads; the request and the
    // empty text read the flag at each call.
    setTitle(flag_ == 1 ? localized("trip_airpoitHelp_controller_00015", "机场设施")
                        : localized("trip_airpoitHelp_controller_00016", "机场服务"));
    // didSelectRow dereferences probe_, so it is made before the lists that give rows to tap are
    // asked for.
    probe_ = std::make_shared<AirPortPageProbe>(selfAs<MyNavigationViewController>());
    startTerminals();
}

void ServiceViewController::requestTerminalList(const std::optional<std::string>& terId, ListHandler success,
                                                TextHandler error) {
    // The flag goes out as text, 1 as "1"; an airport or terminal that is not set goes out as an
    // empty string.
    ServiceDataCenter::getServiceData_DataCenterWithServiceType(std::to_string(flag_), airPortID().value_or(""),
                                                                terId.value_or(""), std::move(success), std::move(error));
}

std::string ServiceViewController::emptyListText() const {
    return flag_ == 1 ? localized("trip_airpoitHelp_controller_00017", "暂无相应的机场设施信息！")
                      : localized("trip_airpoitHelp_controller_00018", "暂无相应的机场服务信息！");
}

std::string ServiceViewController::terminalRequestPath() const { return ServiceEngine::kServicePath; }

int ServiceViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(currentList().size()); }

std::shared_ptr<ui::TableViewCell> ServiceViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    // at() throws when the row is past the end, so the table's rows must match the present list.
    const auto& item = currentList().at(static_cast<std::size_t>(ip.row));
    auto cell = listCell(t, foundation::values::stringValue(foundation::values::field(item, "serviceName")));
    airportguide::placeRowLines(*cell, ip.row, numberOfRows(t, ip.section), t.rowHeight(), true);
    return cell;
}

void ServiceViewController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    t.deselectRow(ip, true);
    using foundation::values::field;
    using foundation::values::stringValue;
    const auto& item = currentList().at(static_cast<std::size_t>(ip.row));
    const std::string name = stringValue(field(item, "serviceName"));
    // The path already ends in "?", so the parameter follows directly: id 12 gives an ending of
    // "detailId=12".
    const std::string address =
        Url::appendToEBusiness3gRootUrl(ServiceEngine::kServiceDetailPath) + "detailId=" + stringValue(field(item, "serviceId"));
    probe_->start({address, name, name, true, 60});
}
