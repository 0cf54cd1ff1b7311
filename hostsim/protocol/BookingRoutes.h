#pragma once
// Booking on the fake host: the fare detail and the products of chosen flights of the sample
// timetable, the booking restriction, the SMS code of a booking and its check, the order
// submission (enciphered whole both ways under the request key pair), the flight behind a
// special-fare ticket. A submitted order joins the host's order store, where the order routes
// list it and read it back. The host checks what it receives: a submission that does not
// decipher or lacks "orderBean", "custId" or a base field is refused; a booking whose user must
// pass the SMS check is refused until the contact's phone passed it, whatever the order says; a
// fare or a booking of a flight whose sales have closed is refused with its own text, and so
// is an order that names one document twice on one flight, or a document that already holds a
// live ticket on the flight in any order (paid, or unpaid within its time to pay), checked in
// the step of the store that files the order.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "hostsim/Reply.h"
#include "hostsim/protocol/HostCipher.h"
#include "hostsim/sample/SampleOrders.h"

namespace hostsim {

class FakeHost;
struct Request;

class BookingHost {
public:
    using KeyPair = std::pair<std::string, std::string>;

    static constexpr const char* kKeyPairPath = "tovane3g/remote/wr/act.wr?action=movieStar";
    static constexpr const char* kPricePath =
        "tovane3g/remote/wr/flightDetailPriceService.wr?action=processQueryFlightDetailPrice";
    static constexpr const char* kProductsPath = "tovane3g/remote/wr/processXProdDetail.wr?action=processXProdDetail";
    static constexpr const char* kRestrictPath = "tovane3g/remote/wr/userRestrict.wr?action=queryUserRestrict";
    static constexpr const char* kSmsCodePath = "tovane3g/remote/wr/validateCode.wr?action=getValidateCode";
    static constexpr const char* kCheckCodePath = "tovane3g/remote/wr/validateCode.wr?action=checkValidateCode";
    static constexpr const char* kReservePath = "ZOzedevidIruvurir/m/bookOrder/apply";
    static constexpr const char* kSpecialFlightPath =
        "tovane3g/remote/wr/flightSpecial.wr?action=queryFlightByCondition";
    // The code every SMS of the sample host carries.
    static constexpr const char* kSampleSmsCode = "246810";
    // A second unpaid order for a passenger already booked on the same flight.
    static constexpr const char* kDuplicateOrderCode = "ERR803-021";
    // An order naming one document (type and number) twice on one flight, or one that already
    // flies on it.
    static constexpr const char* kRepeatedDocumentCode = "ERR803-022";
    // A flight whose sales have closed (an hour before it leaves).
    static constexpr const char* kSaleClosedCode = "ERR803-011";

    // The product pages the offers link are under baseUrl's address ("http://host:port/").
    BookingHost(CipherKeys keys, KeyPair pair, OrderStore& store, std::function<std::string()> baseUrl = {});

    const KeyPair& pair() const { return pair_; }
    const HostCipher& cipher() const { return cipher_; }
    OrderStore& orders() { return store_; }
    // The restriction flag answered for a user ("0": no SMS check; anything else: checked).
    void setRestriction(const std::string& userId, const std::string& flag);

    // The deciphered order document of a submission; nothing when it does not decipher.
    std::optional<nlohmann::json> openOrder(const Request& r) const;
    // The reply as the client reads it (enciphered under the reply text).
    Reply sealed(const nlohmann::json& reply) const;

    Reply price(const Request& r) const;
    Reply products(const Request& r) const;
    Reply restriction(const Request& r) const;
    Reply smsCode(const Request& r);
    Reply checkCode(const Request& r);
    Reply reserve(const Request& r);
    Reply specialFlight(const Request& r) const;
    Reply productPage(const Request& r) const;

private:
    std::string restrictionOf(const std::string& userId) const;

    CipherKeys keys_;
    HostCipher cipher_;
    KeyPair pair_;
    OrderStore& store_;
    std::function<std::string()> baseUrl_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> restrictions_;
    std::map<std::string, std::string> codes_;    // phone -> code sent
    std::set<std::string> verified_;              // device and phone that passed the check
};

// Serves booking on `host` under one fixed key pair, filing orders in `store` (which must
// outlive the host's routes; the routes keep the object).
std::shared_ptr<BookingHost> installBooking(FakeHost& host, CipherKeys keys, BookingHost::KeyPair pair,
                                            OrderStore& store);

} // namespace hostsim
