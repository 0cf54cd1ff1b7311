#pragma once
// Airport taxi on the fake host: SMS codes and their check, bookings per signed-in user (the
// envelope's "userId"), newest first, paged, cancelled while "0" or "1", destination
// promotions and a place search over a few sample places. SMS codes are refused by number: a
// malformed number "ERR990-1002", numbers ending in 1005 or 1006 their daily limits. A booking
// whose pick-up time has come on the host's clock is refused with its reason ("errMsg"). A
// test can make the next answer on a path anything a real host sends.
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hostsim/Reply.h"

namespace hostsim {

class FakeHost;
struct Request;

class TaxiHost {
public:
    static constexpr const char* kCodePath = "tovane3g/remote/wr/bookTaxi.wr?action=getValidateCode";
    static constexpr const char* kCheckPath = "tovane3g/remote/wr/bookTaxi.wr?action=checkValidateCode";
    static constexpr const char* kBookPath = "tovane3g/remote/wr/bookTaxi.wr?action=reserveTaxiNoValidate";
    static constexpr const char* kListPath = "tovane3g/remote/wr/bookTaxi.wr?action=queryReserveTaxiRecord";
    static constexpr const char* kPromotionsPath = "tovane3g/remote/wr/bookTaxi.wr?action=isDisplay";
    static constexpr const char* kCancelPath = "tovane3g/remote/wr/bookTaxi.wr?action=cancelReserveTaxi";
    static constexpr const char* kSearchPath = "tovane3g/remote/wr/searchAddressList.wr?action=getAddressByBaiduMap";
    // A booking whose pick-up time is not ahead on the host's clock.
    static constexpr const char* kPickUpPassedCode = "ERR996-1003";
    // The code every taxi SMS of the sample host carries.
    static constexpr const char* kSampleSmsCode = "135790";

    // A booking for the user, listed first from now on; its "id" and "orderNo" are given here,
    // the number from the day it was booked ("yyyy-MM-dd", today on the host's clock unless
    // given): "TX", that day "yyyyMMdd" and a serial.
    nlohmann::json addBooking(const std::string& userId, nlohmann::json booking, const std::string& bookedOn = {});
    std::vector<nlohmann::json> bookings(const std::string& userId) const; // newest first
    // Nine bookings, one of each status "0" to "6" and two more ("0", "1"), booked in the last
    // weeks on the host's clock: those still to be driven pick up in the coming days.
    void fillSample(const std::string& userId);
    void setPromotions(nlohmann::json promotions) { promotions_ = std::move(promotions); }

    // The next request on `path` gets `reply` as it stands (one per call, in order).
    void failNext(const std::string& path, Reply reply);

    Reply code(const Request& r);
    Reply check(const Request& r);
    Reply book(const Request& r);
    Reply list(const Request& r);
    Reply promotions(const Request& r);
    Reply cancel(const Request& r);
    Reply search(const Request& r);
    Reply serve(const std::string& path, Reply (TaxiHost::*answer)(const Request&), const Request& r);

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<nlohmann::json>> bookings_; // user -> oldest first
    std::map<std::string, std::string> codes_;                    // phone -> code sent
    std::map<std::string, std::deque<Reply>> faults_;
    nlohmann::json promotions_;
    int nextId_ = 1;
};

std::shared_ptr<TaxiHost> installTaxi(FakeHost& host);
// The demo host: the taxi routes with the sample bookings of the demo account.
std::shared_ptr<TaxiHost> installSampleTaxi(FakeHost& host, const std::string& userId);

} // namespace hostsim
