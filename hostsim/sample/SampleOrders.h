#pragma once
// The host's air orders, by owner: each order in the shape the order list and detail replies
// carry (flags as "true"/"false" texts, money as texts, the tickets inside), with the personal
// fields kept in clear; the order routes seal them when they serve. The demo account starts
// with an order in every state; a submitted booking adds an unpaid one (addBooked), which then
// lists first on the unfinished tab.
//
// Fields of the host's own, never served, start with "_": "_tab" (0 unfinished, 1 finished),
// "_payDeadline" (seconds since 1970 by the host's clock, half an hour after the booking; the
// served "remainTimeSec" counts down to it), "_lapsed" (an unpaid order the airline cancelled at
// its deadline), "_changeAppId" (the unpaid flight change's application id) and "_pendingChange"
// (what that change does: per ticket "orderHeadId", "flightNo", "date", "takeOff", "arrive",
// "arriveDate", "fee" in yuan and, when its seat conflict was settled, "seat": the seat chosen, ""
// for one left to chance, with "chance" the words that then stand for it).
// A ticket's "_changeFee" is what its paid flight changes cost (the airline keeps it on a refund).
// "_unpaidSeats" lists the seats booked as products and not yet paid (per seat "orderHeadId",
// "flightNo", "date", "seat" and "subOrder", the sub-order's number): a seat waits for its
// payment while its ticket can take products and flies on that flight.
//
// "_unpaidXprod" lists the products booked and not yet paid (per line "orderHeadId" and "cents",
// in yuan), as the sub-order host keeps it; "_paidChanges" the ids of the order's flight
// changes paid, "_droppedChanges" those of its unpaid changes cancelled or replaced by another.
//
// An unpaid order past its deadline is cancelled, as the airline does, the next time the store
// is read: it shows as cancelled on the finished tab and can no longer be paid. So, once a
// ticket's flight has left or a refund of it is asked, the store no longer offers what the
// airline then refuses: the ticket is neither refunded nor changed, its unpaid change is not
// paid, its unpaid products are withdrawn, and an order none of whose tickets can still take
// them sells no more products.
#include <array>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hostsim/sample/SampleLocale.h"

namespace hostsim {

struct BookedLeg {
    std::string flightNo;
    std::string date; // "yyyy-MM-dd"
    std::string fromCity, toCity;
    std::string fromCityCode, toCityCode;
    std::string fromAirportCode, toAirportCode;
    std::string takeOff, arrive; // "HH:mm"
    std::string cabinName;       // "Y"
    int price = 0;               // the adult fare, yuan
    std::string routeAreaFlag = "1";
};

struct BookedPassenger {
    std::string name;
    std::string cardNo;
    int cardTypeId = 1;
    int type = 1; // 1 adult, 2 child, 3 infant: the fare follows it
    // What the passenger's products cost on each leg, yuan.
    std::array<double, 2> insurance{}, extras{};
};

// What changing one passenger's leg to another flight costs, yuan.
inline constexpr double kSampleChangeFee = 27.0;

// An order with its owner, as the store keeps it.
struct StoredOrder {
    std::string userId;
    nlohmann::json order;
};

class OrderStore {
public:
    // Seconds an unpaid booking may wait for its payment.
    static constexpr int kPaySeconds = 1800;

    // Adds the order, or replaces the owner's order with the same "orderNo".
    void add(const std::string& userId, nlohmann::json order);
    // A new unpaid order for a submitted booking (one ticket per passenger and leg); returns
    // its number.
    // Counted in the currency of `moneyClassId` (the yuan for an unknown one).
    std::string addBooked(const std::string& userId, const std::vector<BookedLeg>& legs,
                          const std::vector<BookedPassenger>& passengers, const std::string& contactName,
                          const std::string& contactTel, const std::string& moneyClassId = "0");
    // The same, unless `refuse`, asked over every owner's orders in the same step of the store,
    // names why not: then nothing is filed and that reason returned (the order number is
    // empty). Of bookings at once, each sees those filed before it.
    struct Booked {
        std::string orderNo;
        std::string refusal;
    };
    Booked addBooked(const std::string& userId, const std::vector<BookedLeg>& legs,
                     const std::vector<BookedPassenger>& passengers, const std::string& contactName,
                     const std::string& contactTel, const std::string& moneyClassId,
                     const std::function<std::string(const std::vector<StoredOrder>&)>& refuse);
    // The order paid: tickets issued and refundable, products on sale. False when there is no
    // such order waiting for its payment.
    bool markPaid(const std::string& userId, const std::string& orderNo);
    std::optional<nlohmann::json> find(const std::string& userId, const std::string& orderNo) const;
    // The owner's orders on a tab, the latest added first.
    std::vector<nlohmann::json> list(const std::string& userId, int tab) const;
    // Changes the owner's order in place; false when there is none.
    bool update(const std::string& userId, const std::string& orderNo,
                const std::function<void(nlohmann::json&)>& change);
    // Runs `step` over every owner's orders in one step of the store, so that what it checks
    // and what it changes on the strength of it cannot be told apart by another request.
    void transact(const std::function<void(std::vector<StoredOrder>&)>& step);
    // The owner's flight change with this id paid: its tickets moved to their new flights with
    // what they hold there (a re-chosen seat in place of the old one, or one left to chance: the
    // seat bought stays listed and paid, without a seat number), the fee on them
    // and on the order (each ticket lists it), those tickets no longer changeable, their unpaid
    // products (for the flights they left) withdrawn. The changes wait on the order under
    // "_pendingChange" (above). Returns the order's number; none when the change is no longer
    // the order's or can no longer be paid (sampleChangeUnpayable), checked in the same step.
    std::optional<std::string> applyPaidChange(const std::string& userId, const std::string& appId);
    // The number of the owner's order whose unpaid flight change has this id.
    std::optional<std::string> orderOfChange(const std::string& userId, const std::string& appId) const;
    // The number of the owner's order whose flight change of this id is paid.
    std::optional<std::string> orderOfPaidChange(const std::string& userId, const std::string& appId) const;
    // The number of the owner's order whose flight change of this id was cancelled or replaced
    // unpaid.
    std::optional<std::string> orderOfDroppedChange(const std::string& userId, const std::string& appId) const;
    void clear();

private:
    // The number of the owner's order whose list `key` names the change `appId`.
    std::optional<std::string> orderListing(const std::string& userId, const std::string& appId, const char* key) const;
    // Cancels the unpaid orders past their deadline and closes what departures closed (under
    // the lock): reading the store sees the orders as the airline has them by now.
    void lapseDue() const;

    mutable std::mutex mutex_;
    mutable std::vector<StoredOrder> orders_; // in the order added
    int nextNumber_ = 1;
};

// The store the demo host serves.
OrderStore& sampleOrderStore();
// The demo account's orders, one of every state: unpaid one-way and round trip, paid with
// refund, change and products allowed, unpaid products, an unpaid flight change, cancelled,
// refunded and flown (the finished tab holds seven: two pages).
void addSampleOrders(OrderStore& store, const std::string& userId);

// Seconds on the host's clock, for the payment deadlines orders carry.
long long samplePayClock();

// Whether the ticket's flight has left, on the host's clock.
bool sampleTicketHasLeft(const nlohmann::json& ticket);
// What a ticket can still take after booking (products, a change, a refund): all while it is
// issued and its flight has not left; nothing once a refund of it is asked ("退票中", "已退票"),
// once its flight has left, or once it was cancelled or flown.
enum class SampleTicketState { Open, Refunded, Left, Closed };
SampleTicketState sampleTicketState(const nlohmann::json& ticket);
// The order's ticket with that id; null when it has none.
const nlohmann::json* sampleTicketOf(const nlohmann::json& order, const std::string& orderHeadId);
// Why the order's unpaid flight change can no longer be paid: a ticket it moves is being
// refunded or has left on its flight, or the flight it moves one to is no longer sold. Null while it can be paid, and
// for an order with no unpaid change.
const HostText* sampleChangeUnpayable(const nlohmann::json& order);
inline constexpr HostText kSampleChangeDepartedText = {
    "原航班已起飞，航班变更不能支付", "原航班已起飛，航班變更不能支付",
    "The original flight has left; the change can no longer be paid", "元の便が出発したため、便の変更はお支払いできません"};
inline constexpr HostText kSampleChangeRefundedText = {
    "该机票已申请退票，航班变更不能支付", "該機票已申請退票，航班變更不能支付",
    "A refund has been asked for this ticket; its change can no longer be paid",
    "払い戻しを申請した航空券のため、便の変更はお支払いできません"};

// A change moving a ticket to a flight its document already holds a live ticket on.
inline constexpr HostText kSampleDocumentFlyingText = {
    "该乘机人已有该航班的机票，请选择其他航班", "該乘機人已有該航班的機票，請選擇其他航班",
    "This passenger already holds a ticket on that flight; please choose another flight",
    "この搭乗者はすでにその便の航空券をお持ちです。別の便をお選びください"};
inline constexpr HostText kSampleChangeDroppedText = {
    "该航班变更申请已取消，不能支付", "該航班變更申請已取消，不能支付",
    "This flight change was cancelled or replaced; it can no longer be paid",
    "この便の変更は取り消されたため、お支払いできません"};
// The order's unpaid flight change, if any, dropped (cancelled, or about to be replaced): its id
// joins "_droppedChanges".
void dropPendingChange(nlohmann::json& order);

// The unpaid order cancelled: nothing left to pay, on the finished tab, its tickets cancelled.
void markCancelled(nlohmann::json& order);

// Who holds which seat on the flight `flightNo` of `date` (seat name -> the "orderHeadId" of
// each ticket holding it, one but where a rule was broken): a ticket's seat paid, unless the ticket is refunded, being refunded or was
// cancelled; a seat waiting for the payment of its products ("_unpaidSeats"); and a seat a
// change settled for the ticket it moves there, while that change waits for its payment.
using SampleSeatHolders = std::map<std::string, std::set<std::string>>;
SampleSeatHolders sampleSeatsHeld(const std::vector<StoredOrder>& orders, const std::string& flightNo, const std::string& date);
// Whether a ticket other than the one of `orderHeadId` holds `seat` among `held`.
bool sampleSeatHeldByOther(const SampleSeatHolders& held, const std::string& seat, const std::string& orderHeadId);

// A travel document as the airline tells documents apart: its type and its number, the spaces
// around them left out and letters read as capitals ("x" and "X" end the same ID card). Empty
// for no number.
std::string sampleDocumentKey(const std::string& cardTypeId, const std::string& cardNo);
// Whether a ticket of `order` is one its traveller may still fly: issued and neither refunded
// nor being refunded, or booked and waiting for the payment within its time to pay.
bool sampleTicketLive(const nlohmann::json& order, const nlohmann::json& ticket);
// The owner and number of an order whose live ticket carries the document (sampleDocumentKey)
// on the flight `flightNo` of `date`; none when no such ticket is stored.
const StoredOrder* sampleDocumentFlying(const std::vector<StoredOrder>& orders, const std::string& documentKey,
                                        const std::string& flightNo, const std::string& date);

// Money as the host writes it: "1130" for whole yuan, "12.36" otherwise.
std::string moneyText(long long cents);
// The cents of an amount the host wrote (0 for none).
long long moneyCents(const nlohmann::json& text);

// Something paid after booking joins a ticket of `order` with its money: `cents` (of the
// order's currency) are added to the ticket's `part` (such as "xprodFee"), to the ticket's
// total and to the order's, so that the amounts the order detail lists add up.
void chargeTicket(nlohmann::json& order, nlohmann::json& ticket, const char* part, long long cents);

} // namespace hostsim
