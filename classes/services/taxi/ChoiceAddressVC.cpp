/*
 * Fills one of the booking's two addresses in the shared BookTaxiModel, the pick-up when
 * isStartVC_ is set and the destination otherwise. One table serves three lists: isCurrentData_
 * selects the search suggestions first, and without it isStartVC_ chooses between history and
 * promotions. Counting, drawing and picking rows all test the flags in that order. Picking a row
 * or the header writes the model at once and sets isBaiduListAddress_, so finishAddress can leave
 * without a search; typing clears that flag, and the text must then pass a search before it is
 * stored.
 */
#include "classes/services/taxi/ChoiceAddressVC.h"

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/refdata/location/LocationInfo.h"
#include "classes/refdata/location/LocationManage.h"
#include "classes/services/taxi/AddressCell.h"
#include "classes/services/taxi/BookTaxiModel.h"
#include "classes/services/taxi/TaxiService.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

namespace {
std::string placeText(const nlohmann::json& place, const char* key) {
    return foundation::values::stringValue(foundation::values::field(place, key));
}

// Empty while LocationManage holds no user location, so the header can be built before a position
// is known.
std::string locatedAddress() {
    auto user = LocationManage::shareInstance()->userLocation();
    return user ? user->formattedAddress : std::string();
}
} // namespace

ChoiceAddressVC::ChoiceAddressVC(std::string nibName) : MyNavigationViewController(std::move(nibName)) {}

void ChoiceAddressVC::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto self = selfAs<ChoiceAddressVC>();
    // Everything is laid out below this offset. With a view 568 high and an offset of 64, the
    // search bar stands at 72 and the table runs from 114 for 454 points.
    const double top = getScreenHeightS();
    const double width = view()->bounds().width(), height = view()->bounds().height();
    searchBar_ = std::make_shared<ui::View>(ui::Rect(10, top + 8, 240, 34));
    searchBar_->layer().setCornerRadius(8);
    searchBar_->layer().setBorderWidth(1);
    searchBar_->layer().setBorderColor(ui::Color::white(0.67));
    tresults_ = std::make_shared<ui::TextField>(ui::Rect(8, 0, 224, 34));
    tresults_->setAccessibilityIdentifier("taxiAddressField");
    tresults_->setDelegate(self);
    tresults_->addAction(ui::EditingChanged, ifAlive(self, &ChoiceAddressVC::textFieldValueChange));
    searchBar_->addSubview(tresults_);
    searchFinishBtn_ = std::make_shared<ui::Button>(ui::Rect(256, top + 8, 54, 34));
    searchFinishBtn_->layer().setCornerRadius(3);
    searchFinishBtn_->setBackgroundColor(ui::Color{0.1, 0.3, 0.9, 1});
    searchFinishBtn_->addAction(ui::TouchUpInside, ifAlive(self, &ChoiceAddressVC::finishAddress));
    customTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, top + 50, width, height - top - 50));
    customTableView_->setBackgroundColor(ui::Color::white());
    auto footer = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 5));
    footer->setBackgroundColor(ui::Color::white(0.95));
    customTableView_->setTableFooterView(footer);
    customTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    customTableView_->setDataSource(self);
    customTableView_->setDelegate(self);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{searchBar_, searchFinishBtn_, customTableView_})
        view()->addSubview(v);
    addCancalHttpArrWithURLString(TaxiNetwork::kSearchPath, std::nullopt);
    addCancalHttpArrWithURLString(TaxiNetwork::kPromotionsPath, std::nullopt);

    // Title and placeholder are chosen once, here, so setIsStartVC has to be called before the
    // view loads. A later change would switch the list and the address written but leave these
    // texts behind.
    setTitle(isStartVC_ ? localized("trip_taxi_controller_AddressChoice_04000", "出发地")
                        : localized("trip_taxi_controller_AddressChoice_04001", "目的地"));
    tresults_->setPlaceholder(isStartVC_ ? localized("trip_taxi_controller_AddressChoice_04002", "从哪儿出发")
                                         : localized("trip_taxi_controller_AddressChoice_04003", "到哪儿去"));
    // An address already in the booking is offered for editing. It does not count as picked, so
    // finishing with it unchanged still runs the search.
    if (!modeAddress().empty()) tresults_->setText(modeAddress());
    searchFinishBtn_->setTitle(localized("trip_taxi_controller_AddressChoice_04004", "完成"));
}

void ChoiceAddressVC::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    // Runs on every appearance: suggestions are dropped and the default list returns, while the
    // text in the field stays.
    initData();
}

// Returns a reference into the shared model, so assigning to it or clearing it changes the booking
// directly. The reference is good only while that shared instance lives.
std::string& ChoiceAddressVC::modeAddress() {
    auto model = BookTaxiModel::shareInstance();
    return isStartVC_ ? model->startAddress : model->endAddress;
}

// The delay leaves the darkened row or header visible for a moment; the reload then draws it in
// its normal colour again.
void ChoiceAddressVC::reloadLater(double seconds) {
    foundation::Dispatch::after(seconds, ifAlive(selfAs<ChoiceAddressVC>(), [](ChoiceAddressVC& s) {
                                    s.customTableView_->reloadData();
                                }));
}

void ChoiceAddressVC::initData() {
    isCurrentData_ = false;
    isBaiduListAddress_ = false;
    // The flag goes down before the list is emptied, so the table no longer counts its rows from
    // the suggestions.
    arrayAddressList_.clear();
    if (isStartVC_) {
        arrayHistoryStartList_ = BookTaxiModel::shareInstance()->arrayBookHistoryList();
        customTableView_->reloadData();
        return;
    }
    auto self = selfAs<ChoiceAddressVC>();
    TaxiService::getPromotionsInfo(
        ifAlive(self, [](ChoiceAddressVC& s, const nlohmann::json& reply) {
            if (!reply.is_array()) {
                s.alertIfOnTop({}, localized("trip_taxi_infrastructure_TaxiNetwork_04000", "返回数据格式错误"));
                return;
            }
            // Replaced only by a well-formed reply; after an error the promotions of an earlier
            // appearance remain. If suggestions are showing by now, the reload keeps them, as
            // isCurrentData_ takes precedence.
            s.arrayActivityEndList_.assign(reply.begin(), reply.end());
            s.customTableView_->reloadData();
        }),
        ifAlive(self, [](ChoiceAddressVC& s, const std::string& text) {
            if (!text.empty()) s.alertIfOnTop({}, text);
        }));
    // Shows the default list without waiting for the promotions, which bring their own reload.
    customTableView_->reloadData();
}

void ChoiceAddressVC::textFieldValueChange() {
    // Edited text no longer counts as picked, so finishAddress will search for it. The model keeps
    // its former address until then.
    isBaiduListAddress_ = false;
    getArrayAddressListData(tresults_->text());
}

void ChoiceAddressVC::getArrayAddressListData(const std::string& text) {
    // An empty field goes back to the default list without a request. A reply still under way is
    // dropped by the text comparison below.
    if (text.empty()) {
        arrayAddressList_.clear();
        isCurrentData_ = false;
        customTableView_->reloadData();
        return;
    }
    // The empty last argument keeps a failed suggestion search silent: the rows stay as they are
    // and the traveller can go on typing.
    TaxiService::getAddressListBaiduMap(
        text,
        ifAlive(selfAs<ChoiceAddressVC>(), [text](ChoiceAddressVC& s, const nlohmann::json& reply) {
            // One search per keystroke: a reply for a text the field no longer holds is stale.
            if (s.tresults_->text() != text) return;
            // Both tests come before the lookup because indexing a const json object with a
            // missing key is undefined. Any other reply brings back the default list.
            if (placeText(reply, "message") == "ok" && foundation::values::field(reply, "result").is_array()) {
                const auto& result = reply["result"];
                s.arrayAddressList_.assign(result.begin(), result.end());
                s.isCurrentData_ = true;
            } else {
                s.isCurrentData_ = false;
            }
            s.customTableView_->reloadData();
        }),
        {});
}

// The order of these tests must match cellForRow and sendClickEvent. If they disagreed, at() could
// be given an index from a different list and throw.
int ChoiceAddressVC::numberOfRows(ui::TableView&, int) {
    if (isCurrentData_) return static_cast<int>(arrayAddressList_.size());
    return static_cast<int>(isStartVC_ ? arrayHistoryStartList_.size() : arrayActivityEndList_.size());
}

double ChoiceAddressVC::heightForRow(ui::TableView&, ui::IndexPath) { return AddressCell::kHeight; }

// The 54 is the height of the view createHeaderView builds, and the zero goes with the null header
// for suggestions; change them together.
double ChoiceAddressVC::heightForHeader(ui::TableView&, int) { return isCurrentData_ ? 0 : 54; }

void ChoiceAddressVC::createHeaderView() {
    headerView_ = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 54));
    headerView_->setBackgroundColor(ui::Color::white(0.95));
    auto box = std::make_shared<ui::View>(ui::Rect(10, 5, 300, 44));
    box->setBackgroundColor(ui::Color::white());
    headerBtn_ = std::make_shared<ui::Button>(ui::Rect(0, 0, 300, 44));
    headerBtn_->setAccessibilityIdentifier("taxiCurrentLocation");
    headerBtn_->addAction(ui::TouchUpInside, ifAlive(selfAs<ChoiceAddressVC>(), &ChoiceAddressVC::currentLocation));
    auto icon = std::make_shared<ui::ImageView>(ui::Rect(10, 12, 14, 20));
    icon->setImage(ui::Image::named("CurrentLocation.png"));
    auto label = std::make_shared<ui::Label>(ui::Rect(40, 13, 240, 18));
    label->setFont(ui::Font::system(14));
    label->setTextColor(ui::Color::white(0.32));
    label->setText(locatedAddress());
    // The button goes in first so that the icon and the address stay visible above it when
    // currentLocation darkens its background.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{headerBtn_, icon, label}) box->addSubview(v);
    headerView_->addSubview(box);
}

std::shared_ptr<ui::View> ChoiceAddressVC::viewForHeader(ui::TableView&, int) {
    if (isCurrentData_) return nullptr;
    // Built anew on each request, so a table reload also picks up a newly located address and
    // undoes the darkened button.
    createHeaderView();
    return headerView_;
}

std::shared_ptr<ui::TableViewCell> ChoiceAddressVC::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    auto cell = std::dynamic_pointer_cast<AddressCell>(t.dequeueReusableCell(AddressCell::kIdentifier));
    if (!cell) cell = AddressCell::create();
    // Cells are reused, so the promotion note is hidden and emptied first; otherwise a history or
    // suggestion row could show the note of an earlier promotion.
    cell->activityInfoBG->setHidden(true);
    cell->lactivityInfo->setText("");
    const auto row = static_cast<std::size_t>(ip.row);
    if (isCurrentData_) {
        const auto& place = arrayAddressList_.at(row);
        cell->imageView->setImage(ui::Image::named("SearchResults.png"));
        cell->ltitle->setText(placeText(place, "city") + "-" + placeText(place, "name"));
    } else if (isStartVC_) {
        cell->imageView->setImage(ui::Image::named("History.png"));
        // A past order without a pick-up address gives a blank row, not an error.
        cell->ltitle->setText(arrayHistoryStartList_.at(row).addressFrom.value_or(""));
    } else {
        const auto& promotion = arrayActivityEndList_.at(row);
        cell->imageView->setImage(ui::Image::named("Airports.png"));
        cell->activityInfoBG->setHidden(false);
        cell->ltitle->setText(placeText(promotion, "paraVallue"));
        cell->lactivityInfo->setText(placeText(promotion, "reMark"));
    }
    // The last row has no separator: of three rows, row 2 equals 3 - 1 and hides it. Set on every
    // pass because a reused cell may have stood elsewhere.
    cell->segView->setHidden(ip.row == numberOfRows(t, 0) - 1);
    // Undoes the grey that sendClickEvent leaves on a picked row.
    cell->addressBG->setBackgroundColor(ui::Color::white());
    return cell;
}

void ChoiceAddressVC::didSelectRow(ui::TableView&, ui::IndexPath ip) { sendClickEvent(ip); }

void ChoiceAddressVC::sendClickEvent(ui::IndexPath ip) {
    // Checks the index against the list in use now, which protects the at() calls below.
    if (ip.row < 0 || ip.row >= numberOfRows(*customTableView_, 0)) return;
    const auto row = static_cast<std::size_t>(ip.row);
    // The highlight is optional: when the table hands back no cell, the choice is still carried
    // out.
    if (auto cell = std::dynamic_pointer_cast<AddressCell>(customTableView_->cellForRow(ip)))
        cell->addressBG->setBackgroundColor(ui::Color::white(0.82));
    isBaiduListAddress_ = true;
    auto model = BookTaxiModel::shareInstance();
    if (isCurrentData_) {
        const auto& place = arrayAddressList_.at(row);
        // The row shows city and name with a dash, the address joins them without one: city "北京"
        // and name "首都机场" are listed as "北京-首都机场" and stored as "北京首都机场".
        tresults_->setText(placeText(place, "city") + placeText(place, "name"));
        modeAddress() = tresults_->text();
        // Set for a pick-up as well as a destination. History rows and the located address leave
        // the mark as it was.
        model->isAirPort = "6";
    } else if (isStartVC_) {
        tresults_->setText(arrayHistoryStartList_.at(row).addressFrom.value_or(""));
        model->startAddress = tresults_->text();
    } else {
        tresults_->setText(placeText(arrayActivityEndList_.at(row), "paraVallue"));
        model->endAddress = tresults_->text();
        model->isAirPort = "5";
    }
    reloadLater(0.4);
}

// Takes the same course as a picked row: field, model, picked flag, then a delayed reload that
// rebuilds the header.
void ChoiceAddressVC::currentLocation() {
    tresults_->setText(locatedAddress());
    modeAddress() = tresults_->text();
    isBaiduListAddress_ = true;
    // The button exists only once the table has asked for a header.
    if (headerBtn_) headerBtn_->setBackgroundColor(ui::Color::white(0.82));
    reloadLater(0.2);
}

// The return key only closes the keyboard; storing typed text is left to finishAddress.
bool ChoiceAddressVC::shouldReturn(ui::TextField& f) {
    f.resignFirstResponder();
    return true;
}

void ChoiceAddressVC::finishAddress() {
    if (!tresults_->text().empty()) view()->endEditing(true);
    // A picked address is already in the model, so there is nothing left to check or store.
    if (isBaiduListAddress_) {
        if (auto nav = navigationController()) nav->pop(true);
        return;
    }
    if (tresults_->text().empty()) {
        // Emptying the field by hand does not touch the model, so the old address has to be
        // removed here.
        modeAddress().clear();
        if (auto nav = navigationController()) nav->pop(true);
        return;
    }
    // Both callbacks below must hide this dial, or it would stay over the screen. On failure that
    // is all they do: the screen remains and the address is not stored.
    ProgressIndicator::showDialWithView(view());
    auto self = selfAs<ChoiceAddressVC>();
    TaxiService::getAddressListBaiduMap(
        tresults_->text(),
        ifAlive(self, [](ChoiceAddressVC& s, const nlohmann::json& reply) {
            ProgressIndicator::hideDialWithView(s.view());
            s.threadGetResult(placeText(reply, "status") == "0");
        }),
        ifAlive(self, [](ChoiceAddressVC& s, const std::string&) { ProgressIndicator::hideDialWithView(s.view()); }));
}

void ChoiceAddressVC::threadGetResult(bool found) {
    if (!found) {
        alertIfOnTop({}, localized("trip_taxi_controller_AddressChoice_04008", "请输入正确的地址"));
        return;
    }
    modeAddress() = tresults_->text();
    // The address is kept even when another screen covers this one, but the pop is skipped then,
    // since it would remove the screen on top.
    if (isOnTop())
        if (auto nav = navigationController()) nav->pop(true);
}
