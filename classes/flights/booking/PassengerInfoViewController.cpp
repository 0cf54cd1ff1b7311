#include "classes/flights/booking/PassengerInfoViewController.h"

#include <algorithm>
#include <exception>

#include "classes/common/EncryptString.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/PinyinFirstLetter.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/booking/DomesticViewController.h"
#include "classes/flights/booking/InternationalViewController.h"
#include "classes/flights/booking/OrderDataCenter.h"
#include "classes/flights/passengers/CardType.h"
#include "classes/flights/passengers/FrequentFlyerCache.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

namespace {
using nlohmann::json;

std::string passengerPickerText(const FrequentFlyer::Text& t) { return t.value_or(""); }

int passengerPickerInt(const FrequentFlyer::Text& t) {
    try {
        return t ? std::stoi(*t) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

std::string passengerPickerName(const FrequentFlyer& r) {
    return r.isDomesticRoute ? passengerPickerText(r.nameCN) : passengerPickerText(r.personalNameEN);
}
} // namespace

PassengerInfoViewController::PassengerInfoViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {}

std::string PassengerInfoViewController::sectionLetter(const std::string& name) {
    if (name.empty()) return "#";
    char letter = name[0];
    if (!StringUtil::charIsLetter(name)) {
        const auto c = static_cast<unsigned char>(name[0]);
        unsigned cp = c;
        if ((c & 0xF0) == 0xE0 && name.size() >= 3)
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(name[1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(name[2]) & 0x3Fu);
        letter = PinyinFirstLetter(static_cast<unsigned short>(cp));
    }
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
}

void PassengerInfoViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(localized("trip_flights_controller_normal_order_PassengerInfoVC_01000", "乘机人"));
    addCancalHttpArrWithURLString("tovane3g/wl/tnew/queryCardType.wl?", Params{});
    addCancalHttpArrWithURLString("ZOzedevidIruvurir/m/userCust/queryUserCust", Params{});
    if (!orderInfo_) orderInfo_ = OrderInfo::getInstance();
    isDomesticRoute_ = orderInfo_->isDomesticOrder;
    auto self = selfAs<PassengerInfoViewController>();
    const double height = MyNavigationViewController::getScreenHeight() - 64;
    passengerTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 44, view()->bounds().size.width, height - 44 - 60));
    passengerTableView_->setDataSource(self);
    passengerTableView_->setDelegate(self);
    passengerTableView_->setSeparatorColor(ui::Color::clear());
    view()->addSubview(passengerTableView_);
    confirmBtn_ = std::make_shared<ui::Button>(ui::Rect(15, height - 50, 290, 38));
    confirmBtn_->setTitle(localized("trip_flights_controller_normal_order_DomesticVC_010016", "确  定"));
    confirmBtn_->layer().setCornerRadius(3);
    confirmBtn_->addAction(ui::TouchUpInside, ifAlive(self, &PassengerInfoViewController::confirmBtnClick));
    view()->addSubview(confirmBtn_);
    addNewPassenger_ = std::make_shared<ui::Button>(ui::Rect(0, 0, view()->bounds().size.width, 43));
    addNewPassenger_->setTitle(localized("trip_flights_controller_normal_order_PassengerInfoVC_01003", "新增乘机人"));
    addNewPassenger_->addAction(ui::TouchUpInside, ifAlive(self, &PassengerInfoViewController::addNewPassenger));
    view()->addSubview(addNewPassenger_);
    initData();
    if (!orderInfo_->cardTypeList) {
        ProgressIndicator::showDialWithView(view());
        getFrequentFlyerCardTypeData();
    }
}

void PassengerInfoViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    initData();
    if (orderInfo_->cardTypeList && !orderInfo_->cardTypeList->empty()) queryFrequentFlyer();
}

void PassengerInfoViewController::initData() {
    frequentFlyerFirstWord_.clear();
    frequentFlyerDataSource_.clear();
    if (selectionMade_) return;
    selectionMade_ = true;
    if (orderInfo_->firstPassengers)
        for (const auto& p : *orderInfo_->firstPassengers)
            selected_.push_back(FrequentFlyer::initWithPassenger(*p, isDomesticRoute_));
}

void PassengerInfoViewController::getFrequentFlyerCardTypeData() {
    if (orderInfo_->cardTypeList) return getFrequentFlyerData();
    OrderDataCenter center;
    if (auto local = center.getLocalCardType(orderInfo_->cardTypePragram); local && !local->empty()) {
        orderInfo_->cardTypeList = *local;
        return getFrequentFlyerData();
    }
    center.getNetWorkCardTypeData(
        orderInfo_->cardTypePragram,
        ifAlive(selfAs<PassengerInfoViewController>(), [](PassengerInfoViewController& me, const BookingResult& r) {
            auto list = r.get<std::vector<CardType>>();
            if (!r.ok() || !list) {
                Notify::showAlertDialog({}, r.message());
                ProgressIndicator::hideDialWithView(me.view());
                return;
            }
            me.orderInfo_->cardTypeList = *list;
            me.getFrequentFlyerData();
        }));
}

void PassengerInfoViewController::getFrequentFlyerData() {
    if (!orderInfo_->cardTypeList) return;
    if (orderInfo_->FrequentFlyerDic.is_object() && !orderInfo_->FrequentFlyerDic.empty())
        return parseFrequentFlyerData(orderInfo_->FrequentFlyerDic);
    OrderDataCenter().getFrequentFlyer(
        isDomesticRoute_ ? "1" : "2", "1", "50",
        ifAlive(selfAs<PassengerInfoViewController>(), [](PassengerInfoViewController& me, const BookingResult& r) {
            ProgressIndicator::hideDialWithView(me.view());
            if (!r.ok()) {
                Notify::showAlertDialog({}, r.message());
                return;
            }
            const auto& data = r.data();
            std::optional<json> parsed = data.is_string() ? parseReplyBody(data.get<std::string>()) : std::optional<json>(data);
            if (!parsed || !parsed->is_object()) return;
            const json reply = *parsed;
            me.orderInfo_->FrequentFlyerDic = reply;
            me.parseFrequentFlyerData(reply);
        }));
}

void PassengerInfoViewController::parseFrequentFlyerData(const json& reply) {
    if (!reply.is_object()) return ProgressIndicator::hideDialWithView(view());
    auto cache = FrequentFlyerCache::getInstance();
    if (reply.value("ifSuccess", std::string()) == "Y") {
        std::vector<FrequentFlyer> records;
        const auto list = reply.find("list");
        if (list != reply.end() && list->is_array()) {
            for (const auto& e : *list)
                if (auto r = FrequentFlyer::initWithDic(e)) {
                    r->isFromNet = true;
                    r->isDomesticRoute = orderInfo_->isDomesticOrder;
                    records.push_back(*r);
                }
            cache->deleteDataFromNet();
            for (auto& local : cache->readData()) records.push_back(local);
            cache->writeData(records);
        } else {
            cache->deleteDataFromNet();
        }
    } else {
        Notify::showAlertDialog({}, reply.value("description", std::string()));
    }
    queryFrequentFlyer();
    ProgressIndicator::hideDialWithView(view());
}

void PassengerInfoViewController::queryFrequentFlyer() {
    frequentFlyerDataSource_.clear();
    frequentFlyerFirstWord_.clear();
    try {
        for (const auto& r : FrequentFlyerCache::getInstance()->readData()) {
            const bool needsType = !r.isDomesticRoute || r.type == 1;
            if (needsType &&
                !CardType::getCardTypeById(passengerPickerInt(r.isDomesticRoute ? r.cardType1 : r.cardType2),
                                           orderInfo_->cardTypePragram))
                continue;
            if (orderInfo_->isActiveCabin && (r.type == 2 || r.type == 3)) continue;
            if (r.isDomesticRoute != isDomesticRoute_) continue;
            const std::string letter = sectionLetter(passengerPickerName(r));
            auto& group = frequentFlyerDataSource_[letter];
            if (group.empty() &&
                std::find(frequentFlyerFirstWord_.begin(), frequentFlyerFirstWord_.end(), letter) ==
                    frequentFlyerFirstWord_.end())
                frequentFlyerFirstWord_.push_back(letter);
            if (std::none_of(group.begin(), group.end(), [&](const FrequentFlyer& g) { return g.isEqual(r); }))
                group.push_back(r);
        }
        std::sort(frequentFlyerFirstWord_.begin(), frequentFlyerFirstWord_.end());
    } catch (const std::exception&) {
    }
    passengerTableView_->reloadData();
}

int PassengerInfoViewController::numberOfSections(ui::TableView&) {
    return static_cast<int>(frequentFlyerFirstWord_.size());
}

int PassengerInfoViewController::numberOfRows(ui::TableView&, int section) {
    return static_cast<int>(frequentFlyerDataSource_[frequentFlyerFirstWord_[static_cast<std::size_t>(section)]].size());
}

const FrequentFlyer& PassengerInfoViewController::recordAt(ui::IndexPath ip) const {
    return frequentFlyerDataSource_.at(frequentFlyerFirstWord_[static_cast<std::size_t>(ip.section)])
        [static_cast<std::size_t>(ip.row)];
}

bool PassengerInfoViewController::isSelected(const FrequentFlyer& record) const {
    return std::any_of(selected_.begin(), selected_.end(), [&](const FrequentFlyer& s) { return s.isEqual(record); });
}

std::shared_ptr<ui::TableViewCell> PassengerInfoViewController::cellForRow(ui::TableView&, ui::IndexPath ip) {
    const auto& r = recordAt(ip);
    auto cell = std::make_shared<ui::TableViewCell>();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    std::string name, typeName, number;
    if (isDomesticRoute_) {
        name = passengerPickerText(r.nameCN);
        if (r.type == 1) {
            const int type = passengerPickerInt(r.cardType1);
            if (auto t = CardType::getCardTypeById(type, orderInfo_->cardTypePragram))
                typeName = t->cardTypeName.value_or("");
            number = EncryptString::encryptCardNo(type, passengerPickerText(r.cardNo1));
        } else {
            typeName = localized("trip_flights_controller_normal_order_PassengerInfoVC_01002", "出生日期");
            number = r.birthdate && !r.birthdate->empty() ? StringUtil::getYYYYMMDDDateStringHengXian(*r.birthdate) : "";
        }
    } else {
        name = passengerPickerText(r.personalNameEN) + " " + passengerPickerText(r.familyNameEN);
        const int type = passengerPickerInt(r.cardType2);
        if (auto t = CardType::getCardTypeById(type, orderInfo_->cardTypePragram)) typeName = t->cardTypeName.value_or("");
        number = EncryptString::encryptCardNo(type, passengerPickerText(r.cardNo2));
    }
    auto add = [&](ui::Rect frame, const std::string& text) {
        auto label = std::make_shared<ui::Label>(frame);
        label->setText(text);
        label->setFont(ui::Font::system(14));
        cell->contentView()->addSubview(label);
        return label;
    };
    add(ui::Rect(15, 12, 90, 20), name);
    add(ui::Rect(110, 12, 70, 20), typeName);
    add(ui::Rect(180, 12, 110, 20), number);
    if (isSelected(r)) cell->setAccessoryType(ui::TableViewCellAccessoryType::Checkmark);
    return cell;
}

void PassengerInfoViewController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    t.deselectRow(ip, false);
    const auto r = recordAt(ip);
    const auto before = selected_.size();
    std::erase_if(selected_, [&](const FrequentFlyer& s) { return s.isEqual(r); });
    if (selected_.size() == before) selected_.push_back(r);
    t.reloadData();
}

void PassengerInfoViewController::addNewPassengerCallBack(const FrequentFlyer& record) { selected_.push_back(record); }

void PassengerInfoViewController::addNewPassenger() {
    auto nav = navigationController();
    if (!nav || nav->topViewController().get() != this) return;
    std::shared_ptr<ui::ViewController> form;
    if (isDomesticRoute_) {
        auto domestic = std::make_shared<DomesticViewController>();
        domestic->setOrderInfo(orderInfo_);
        domestic->setDomesticCallBackDelegate(selfAs<PassengerInfoViewController>());
        form = domestic;
    } else {
        auto international = std::make_shared<InternationalViewController>();
        international->setOrderInfo(orderInfo_);
        international->setInternationalCallBackDelegate(selfAs<PassengerInfoViewController>());
        form = international;
    }
    nav->push(form, true);
}

void PassengerInfoViewController::confirmBtnClick() {
    // The new list is built on the side and replaces the old one only when all of it is accepted.
    const auto previous = orderInfo_->firstPassengers;
    const int adults = orderInfo_->adultNum, children = orderInfo_->childNum, infants = orderInfo_->infantNum;
    try {
        if (orderInfo_->firstPassengers) orderInfo_->firstPassengers->clear();
        orderInfo_->adultNum = orderInfo_->childNum = orderInfo_->infantNum = 0;
        std::vector<FrequentFlyer> listed;
        for (const auto& letter : frequentFlyerFirstWord_)
            for (const auto& r : frequentFlyerDataSource_[letter]) listed.push_back(r);
        for (const auto& s : selected_) {
            const bool shown = std::any_of(listed.begin(), listed.end(), [&](const FrequentFlyer& l) { return s.isEqual(l); });
            if (!shown) continue;
            orderInfo_->addPassenger(Passenger::initWithFrequentFlyer(s), nullptr);
        }
    } catch (const std::exception& e) {
        orderInfo_->firstPassengers = previous;
        orderInfo_->adultNum = adults, orderInfo_->childNum = children, orderInfo_->infantNum = infants;
        Notify::showAlertDialog({}, e.what());
        return;
    }
    if (auto nav = navigationController()) nav->pop(true);
}
