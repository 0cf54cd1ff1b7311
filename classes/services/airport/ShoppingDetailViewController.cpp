/*
 * Asks for the shops of one category at one terminal and lists them, then opens the detail of the
 * one chosen. The reply replaces shopList_, which every table method reads. Each row picks its
 * cell by the shop's own lodging flag, so one list may mix both kinds.
 */
#include "classes/services/airport/ShoppingDetailViewController.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/services/airport/AirPortGuideViews.h"
#include "classes/services/airport/MoreShoppingViewController.h"
#include "classes/services/airport/ShopingDataCenter.h"
#include "classes/services/airport/ShoppingDetailCell.h"
#include "classes/services/airport/ShoppingHTLDetailCell.h"
#include "platform/ui/NavigationController.h"

void ShoppingDetailViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    addCancalHttpArrWithURLString(ShoppingEngine::kListPath, Params{});
    auto self = selfAs<ShoppingDetailViewController>();
    // The page is the table's data source and delegate; until the reply comes shopList_ is empty
    // and the table has no rows.
    myTableView_ = airportguide::addTable(*view(), view()->bounds(), self);
    ProgressIndicator::showDialWithView(view());
    // The request must not own the page: a reply that comes after it is gone finds a null handle
    // and is dropped.
    std::weak_ptr<ShoppingDetailViewController> weak = self;
    ShopingDataCenter::getShopDetailList_DataCenterWithAirportId(
        airportId_, terId_, typeId_,
        [weak](std::vector<ShopingDetailList> shops) {
            auto s = weak.lock();
            if (!s) return;
            s->shopList_ = std::move(shops);
            // Must follow the assignment above, because the reload counts and builds its rows from
            // shopList_.
            s->myTableView_->reloadData();
            ProgressIndicator::hideDialWithView(s->view());
        },
        airportguide::alertFailure(weak));
}

int ShoppingDetailViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(shopList_.size()); }

// Fits the shop cell's logo, which spans 10 to 70 and so leaves 11 below it.
double ShoppingDetailViewController::heightForRow(ui::TableView&, ui::IndexPath) { return 81; }

std::shared_ptr<ui::TableViewCell> ShoppingDetailViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    const auto& shop = shopList_.at(static_cast<std::size_t>(ip.row));
    if (shop.ifHotel == 1) {
        // Each cell kind has its own identifier, so a lodging row is not given a shop's cell; with
        // none to reuse the cast gives null and a new cell is made.
        auto cell = std::dynamic_pointer_cast<ShoppingHTLDetailCell>(t.dequeueReusableCell("ShoppingHTLDetailCell"));
        if (!cell) cell = ShoppingHTLDetailCell::create();
        cell->nameLab->setText(shop.shopName);
        cell->telLab->setText(localized("trip_airpoitHelp_controller_00026", "电话：") + shop.tel);
        cell->addressLab->setText(localized("trip_airpoitHelp_controller_00027", "位置：") + shop.address);
        cell->imageView->getImageFromURL(shop.logoURL);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ShoppingDetailCell>(t.dequeueReusableCell("ShoppingDetailCell"));
    if (!cell) cell = ShoppingDetailCell::create();
    // A reused cell still holds another shop's values, so every text and the picture are set each
    // time.
    cell->title->setText(shop.shopName);
    cell->description->setText(localized("trip_airpoitHelp_controller_00031", "营业时间：") + shop.shopingTime);
    cell->imageView->getImageFromURL(shop.logoURL);
    return cell;
}

void ShoppingDetailViewController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    t.deselectRow(ip, true);
    const auto& shop = shopList_.at(static_cast<std::size_t>(ip.row));
    auto detail = std::make_shared<MoreShoppingViewController>();
    detail->setTitle(shop.shopName);
    // The type is the page's own, as list entries carry no type id; only the shop id comes from
    // the row.
    detail->setTypeId(typeId_);
    detail->setShopId(shop.shopId);
    navigationController()->push(detail, true);
}
