#include "classes/flights/booking/OrderInfo.h"

#include <mutex>

#include "classes/common/SharedInstance.h"
#include "classes/common/StringUtil.h"
#include "classes/flights/booking/BookingValidation.h"
#include "classes/flights/booking/OrderDataCenter.h"
#include "platform/foundation/Values.h"

namespace {
SharedInstance<OrderInfo> orderInfoHolder;

const FlightCabin* orderInfoCabin(const std::shared_ptr<Flight>& flight) {
    return flight && flight->chooseCabin ? &*flight->chooseCabin : nullptr;
}

void orderInfoNameReferenceSources() {
    static std::once_flag once;
    std::call_once(once, OrderInfo::registerReferenceSources);
}

[[noreturn]] void orderInfoDuplicate() {
    booking::refuse("010015", "您的乘机人列表中已有相同证件号与姓名的乘客！");
}
} // namespace

void OrderInfo::registerReferenceSources() {
    CardType::setBookingSources(
        {[] { return OrderInfo::getInstance()->cardTypeList; },
         [](const std::string& routeType) { return OrderDataCenter().getLocalCardType(routeType); }});
    CardType::setPickerSources(
        {[](const CardType::List& list) { OrderInfo::getInstance()->cardTypeList = list; },
         [](const std::string& routeType, std::function<void(Result<CardType::List>)> done) {
             OrderDataCenter().getNetWorkCardTypeData(routeType, [done](const BookingResult& r) {
                 if (auto list = r.get<CardType::List>(); r.ok() && list) return done(*list);
                 done(Failure{r.message(), r.statusCode()});
             });
         }});
    Country::setBookingSources(
        {[](std::function<void(Result<Country::List>)> done) {
             OrderDataCenter().getCountry([done](const BookingResult& r) {
                 if (auto list = r.get<Country::List>(); r.ok() && list) return done(*list);
                 done(Failure{r.message(), r.statusCode()});
             });
         },
         [](const Country::List& list) { OrderInfo::getInstance()->nationalityList = list; }});
}

std::shared_ptr<OrderInfo> OrderInfo::getInstance() {
    orderInfoNameReferenceSources();
    return orderInfoHolder.get();
}

std::shared_ptr<OrderInfo> OrderInfo::init() {
    orderInfoNameReferenceSources();
    auto fresh = std::make_shared<OrderInfo>();
    orderInfoHolder.reset();
    return orderInfoHolder.get([&] { return fresh; });
}

// ---- legs

std::string OrderInfo::getFirstFlightDate() const { return fromFlight ? fromFlight->getDate() : ""; }
std::string OrderInfo::getSecondFlightDate() const { return toFlight ? toFlight->getDate() : ""; }
std::string OrderInfo::getFlightTakeoffDate() const { return fromFlight ? fromFlight->date : ""; }
std::string OrderInfo::getSecondFlightTakeoffDate() const { return toFlight ? toFlight->date : ""; }
std::string OrderInfo::getFlightNo(const Flight* f) { return f ? f->NO0 : ""; }
std::string OrderInfo::getFlightFromTime(const Flight* f) { return f ? f->takeoffTime : ""; }
std::string OrderInfo::getFlightFromAirport(const Flight* f) { return f ? f->fromAirport : ""; }
std::string OrderInfo::getFlightFromCity(const Flight* f) { return f ? f->fromCity : ""; }
std::string OrderInfo::getFlightArrivalDate(const Flight* f) { return f ? f->arrivalTime : ""; }
std::string OrderInfo::getFlightArrivalAirport(const Flight* f) { return f ? f->toAirport : ""; }
std::string OrderInfo::getFlightToCity(const Flight* f) { return f ? f->toCity : ""; }

std::optional<std::string> OrderInfo::getFirstSegmentId() const {
    if (!fromFlight) return std::nullopt;
    return fromFlight->segmentId;
}
std::optional<std::string> OrderInfo::getSecondSegmentId() const {
    if (!toFlight) return std::nullopt;
    return toFlight->segmentId;
}
std::string OrderInfo::getFirstCabinName() const { return fromFlight ? fromFlight->getChooseCabinName() : ""; }
std::string OrderInfo::getSecondCabinName() const { return toFlight ? toFlight->getChooseCabinName() : ""; }
std::string OrderInfo::getFirstFlightRouteId() const { return fromFlight ? fromFlight->routeId : ""; }
std::string OrderInfo::getSecondFlightRouteId() const { return toFlight ? toFlight->routeId : ""; }
int OrderInfo::getFirstFlightRouteFlag() const { return fromFlight ? fromFlight->routeFlag : -1; }
int OrderInfo::getSecondFlightRouteFlag() const { return toFlight ? toFlight->routeFlag : -1; }
std::string OrderInfo::getFirstFlightRouteAreaFlag() const { return fromFlight ? fromFlight->routeAreaFlag : ""; }
std::string OrderInfo::getSecondFlightRouteAreaFlag() const { return toFlight ? toFlight->routeAreaFlag : ""; }
double OrderInfo::getFirstAdultPrice() const { return fromFlight ? fromFlight->getChooseCabinAdultPrice() : 0; }
double OrderInfo::getSecondAdultPrice() const { return toFlight ? toFlight->getChooseCabinAdultPrice() : 0; }
double OrderInfo::getFirstChildPrice() const { return fromFlight ? fromFlight->getChooseCabinChildPrice() : 0; }
double OrderInfo::getSecondChildPrice() const { return toFlight ? toFlight->getChooseCabinChildPrice() : 0; }
double OrderInfo::getFirstInfantPrice() const { return fromFlight ? fromFlight->infantPrice : 0; }
double OrderInfo::getSecondInfantPrice() const { return toFlight ? toFlight->infantPrice : 0; }

// ---- route kind

namespace {
bool orderInfoAllLegs(const OrderInfo& o, const char* flag) {
    if (o.flightType == 0) return o.getFirstFlightRouteAreaFlag() == flag;
    if (o.flightType == 1) return o.getFirstFlightRouteAreaFlag() == flag && o.getSecondFlightRouteAreaFlag() == flag;
    return false;
}
} // namespace

bool OrderInfo::isDomesticResv() const { return orderInfoAllLegs(*this, "1"); }
bool OrderInfo::isAreaResv() const { return orderInfoAllLegs(*this, "2"); }
bool OrderInfo::isInternationalResv() const { return orderInfoAllLegs(*this, "3"); }

bool OrderInfo::isLowerDiscount() const {
    if (!fromFlight) return false;
    const bool roundTrip = flightType == 1;
    if (roundTrip && !orderInfoCabin(toFlight)) return false;
    if (fromFlight->routeAreaFlag != "1" || (roundTrip && toFlight->routeAreaFlag != "1")) return false;
    if (const auto* out = orderInfoCabin(fromFlight); out && out->isLowerDiscount()) return true;
    return roundTrip && orderInfoCabin(toFlight)->isLowerDiscount();
}

// ---- passenger lists

void OrderInfo::addPassenger(const Passenger::Ptr& first, const Passenger::Ptr& second) {
    if (!first) booking::refuse("010010", "非法参数！");
    addFirstPassenger(first);
    if (second && flightType != 0) addSecondPassenger(second);
}

bool OrderInfo::addFirstPassenger(const Passenger::Ptr& passenger) {
    if (!passenger) return false;
    if (!firstPassengers) firstPassengers.emplace();
    // The same person twice (by document and name), not merely the same object, is refused.
    if (passenger->getPassengerIndex(*firstPassengers, isDomesticOrder) >= 0) orderInfoDuplicate();
    firstPassengers->push_back(passenger);
    return true;
}

bool OrderInfo::addSecondPassenger(const Passenger::Ptr& passenger) {
    if (!passenger) return false;
    if (!secondPassengers) secondPassengers.emplace();
    secondPassengers->push_back(passenger);
    return true;
}

bool OrderInfo::modifyIn(std::optional<Passenger::List>& list, int index, const Passenger::Ptr& passenger) {
    // An index past the end names no entry: refused rather than read out of range.
    if (!passenger || !list || index < 0 || index >= static_cast<int>(list->size())) return false;
    for (std::size_t i = 0; i < list->size(); ++i)
        if (static_cast<int>(i) != index && passenger->isSamePassenger((*list)[i].get(), isDomesticOrder))
            orderInfoDuplicate();
    (*list)[index]->copyPassenger(*passenger);
    return true;
}

bool OrderInfo::modifyPassenger(int index, const Passenger::Ptr& passenger) {
    return modifyIn(firstPassengers, index, passenger);
}
bool OrderInfo::modifySecondPassenger(int index, const Passenger::Ptr& passenger) {
    return modifyIn(secondPassengers, index, passenger);
}

// ---- products offered

bool OrderInfo::isIfAccins() const {
    return supportService && (supportService->getInsurance(0) || supportService->getInsurance(1));
}

std::shared_ptr<Insurance> OrderInfo::getJWIns(int passengerType) const {
    if (!supportService || passengerType < 1 || passengerType > 3) return nullptr;
    return supportService->getInsurance(2 + passengerType);
}

bool OrderInfo::isIfJWIns() const { return isIfAdultJWIns() || isIfChildJWIns() || isIfInfantJWIns(); }
bool OrderInfo::isIfAdultJWIns() const { return getJWIns(1) != nullptr; }
bool OrderInfo::isIfChildJWIns() const { return getJWIns(2) != nullptr; }
bool OrderInfo::isIfInfantJWIns() const { return getJWIns(3) != nullptr; }
double OrderInfo::getAdultJWInsPrice() const { return getJWIns(1) ? getJWIns(1)->insPrice : 0; }
double OrderInfo::getChildJWInsPrice() const { return getJWIns(2) ? getJWIns(2)->insPrice : 0; }
double OrderInfo::getInfantJWInsPrice() const { return getJWIns(3) ? getJWIns(3)->insPrice : 0; }

namespace {
const SupportService::NumBagList* orderInfoNumBags(const std::shared_ptr<SupportService>& s, int slot) {
    return s ? s->getNumBagFee(slot) : nullptr;
}
std::optional<std::string> orderInfoNumBagDes(const std::shared_ptr<SupportService>& s, int slot) {
    const auto* list = orderInfoNumBags(s, slot);
    if (!list || list->size() < 2 || (*list)[1].subProdId.empty()) return std::nullopt;
    return (*list)[1].xProdDisplay;
}
const SupportService::CheckInList* orderInfoCheckIns(const std::shared_ptr<SupportService>& s, int slot) {
    return s ? s->getCheckIn(slot) : nullptr;
}
SupportService::BaggageList orderInfoBaggage(const std::shared_ptr<SupportService>& s, int slot) {
    const auto* list = s ? s->getOverBaggageFee(slot) : nullptr;
    return list ? *list : SupportService::BaggageList{};
}
std::vector<std::string> orderInfoChooseTexts(const SupportService::BaggageList& list) {
    std::vector<std::string> texts;
    for (const auto& choice : list) texts.push_back(choice->chooseOverBaggageDes);
    return texts;
}
} // namespace

bool OrderInfo::isIfFirstNumBag() const {
    const auto* l = orderInfoNumBags(supportService, 9);
    return l && !l->empty();
}
bool OrderInfo::isIfSecondNumBag() const {
    const auto* l = orderInfoNumBags(supportService, 10);
    return l && !l->empty();
}
std::optional<std::string> OrderInfo::getFirstNumBagDes() const { return orderInfoNumBagDes(supportService, 9); }
std::optional<std::string> OrderInfo::getSecondNumBagDes() const { return orderInfoNumBagDes(supportService, 10); }
bool OrderInfo::hasOnlineCheckInBag(const SupportService::CheckInList* list) { return list && !list->empty(); }
bool OrderInfo::isIfFirstOnlineCheckInBag() const { return hasOnlineCheckInBag(orderInfoCheckIns(supportService, 5)); }
bool OrderInfo::isIfSecondOnlineCheckInBag() const { return hasOnlineCheckInBag(orderInfoCheckIns(supportService, 6)); }
std::shared_ptr<CheckIn> OrderInfo::getFirstOnlineCheckIn() const {
    return isIfFirstOnlineCheckInBag() ? orderInfoCheckIns(supportService, 5)->front() : nullptr;
}
std::shared_ptr<CheckIn> OrderInfo::getSecondOnlineCheckIn() const {
    return isIfSecondOnlineCheckInBag() ? orderInfoCheckIns(supportService, 6)->front() : nullptr;
}
bool OrderInfo::hasOrderFirstSuperSeat() const { return fromFlight && fromFlight->getChooseCabinFlag() == "S"; }
bool OrderInfo::hasOrderSecondSuperSeat() const { return toFlight && toFlight->getChooseCabinFlag() == "S"; }
bool OrderInfo::canBuyFirstOverBaggage() const { return !orderInfoBaggage(supportService, 1).empty(); }
bool OrderInfo::canBuySecondOverBaggage() const { return !orderInfoBaggage(supportService, 2).empty(); }
SupportService::BaggageList OrderInfo::getFirstOverBaggageArray() const { return orderInfoBaggage(supportService, 1); }
SupportService::BaggageList OrderInfo::getSecondOverBaggageArray() const { return orderInfoBaggage(supportService, 2); }
std::vector<std::string> OrderInfo::getFirstOverBaggageChooseArray() const {
    return orderInfoChooseTexts(getFirstOverBaggageArray());
}
std::vector<std::string> OrderInfo::getSecondOverBaggageChooseArray() const {
    return orderInfoChooseTexts(getSecondOverBaggageArray());
}

// ---- products attached to a passenger

bool OrderInfo::reserveAccIns(const Passenger::Ptr& passenger, const std::shared_ptr<Insurance>& insurance) {
    if (!supportService || !passenger || !insurance) return false;
    passenger->addInsurance(insurance);
    return true;
}

bool OrderInfo::reserveFirstAccIns(const Passenger::Ptr& passenger) {
    if (!supportService || !passenger) return false;
    return reserveAccIns(passenger, supportService->getInsurance(0));
}

bool OrderInfo::reserveSecondAccIns(const Passenger::Ptr& passenger) {
    if (!supportService || !passenger) return false;
    return reserveAccIns(passenger, supportService->getInsurance(1));
}

bool OrderInfo::reserveJWIns(const Passenger::Ptr& passenger) {
    if (!supportService || !passenger) return false;
    auto offer = getJWIns(passenger->type);
    if (!offer) return false;
    passenger->addInsurance(offer);
    return true;
}

bool OrderInfo::cancelReserveJWIns(const Passenger::Ptr& passenger) {
    if (!supportService || !passenger) return false;
    auto offer = getJWIns(passenger->type);
    if (!offer) return false;
    passenger->removeInsurance(offer);
    return true;
}

bool OrderInfo::reserveNumBag(const Passenger::Ptr& passenger, int slot) {
    const auto* list = orderInfoNumBags(supportService, slot);
    if (!passenger || !list || list->size() < 2 || (*list)[1].subProdId.empty()) return false;
    passenger->addXProd(std::make_shared<ExtraProduct>(foundation::values::intValue((*list)[1].subProdId), 1, "1"));
    return true;
}

bool OrderInfo::reserveCheckIn(const Passenger::Ptr& passenger, const std::shared_ptr<CheckIn>& checkIn) {
    if (!passenger || !checkIn) return false;
    if (!checkIn->subProdTypeId.empty())
        passenger->addXProd(std::make_shared<ExtraProduct>(foundation::values::intValue(checkIn->checkInId), 1, ""));
    return true;
}

bool OrderInfo::reserveFirstOnlineCheckIn(const Passenger::Ptr& passenger) {
    auto checkIn = getFirstOnlineCheckIn();
    return checkIn && reserveCheckIn(passenger, checkIn);
}

bool OrderInfo::reserveSecondOnlineCheckIn(const Passenger::Ptr& passenger) {
    auto checkIn = getSecondOnlineCheckIn();
    return checkIn && reserveCheckIn(passenger, checkIn);
}

bool OrderInfo::buySuperSeatPackage(const Flight* flight, const Passenger::Ptr& passenger) const {
    if (!flight || !flight->chooseCabin || !passenger || passenger->type != 1) return false;
    const auto& cabin = *flight->chooseCabin;
    passenger->addXProd(
        std::make_shared<ExtraProduct>(foundation::values::intValue(cabin.subProdId), 1, cabin.saleSegId));
    return true;
}

bool OrderInfo::buyFirstSuperSeatPackage(const Passenger::Ptr& passenger) {
    return hasOrderFirstSuperSeat() && buySuperSeatPackage(fromFlight.get(), passenger);
}

bool OrderInfo::buySecondSuperSeatPackage(const Passenger::Ptr& passenger) {
    return hasOrderSecondSuperSeat() && buySuperSeatPackage(toFlight.get(), passenger);
}

bool OrderInfo::reserveOverBaggage(const Passenger::Ptr& passenger, const std::shared_ptr<OverBaggageFee>& choice) {
    if (!passenger || !choice || !choice->isCanBuy) return false;
    if (StringUtil::isEmpty(choice->weight) || choice->weight == "0") return false;
    passenger->addXProd(
        std::make_shared<ExtraProduct>(foundation::values::intValue(choice->overBaggageId), 1, choice->weight));
    return true;
}

void OrderInfo::clearOrderInfo() {
    if (firstPassengers) firstPassengers->clear();
    if (secondPassengers) secondPassengers->clear();
    oldPassengers.reset();
    emptyBirthdayPassengers.reset();
    adultNum = childNum = infantNum = 0;
    buyFirstBagCount = buySecondBagCount = 0;
}
