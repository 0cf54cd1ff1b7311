#pragma once
// The host's book of orders placed through the booking submission: who booked, the order
// document as deciphered, and its number. The order list and order detail read it; an order is
// shown only to the customer who placed it.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hostsim {

struct HostOrder {
    std::string orderNo;
    std::string userId;
    std::string custId;
    nlohmann::json document; // the deciphered order document
    bool paid = false;
};

class HostOrderBook {
public:
    // Files the order under a new number ("LY" and ten digits) and returns it.
    std::string add(const std::string& userId, const std::string& custId, nlohmann::json document);
    std::optional<HostOrder> find(const std::string& orderNo) const;
    std::vector<HostOrder> ordersOf(const std::string& userId) const;

private:
    mutable std::mutex mutex_;
    std::vector<HostOrder> orders_;
    long long next_ = 2026121400;
};

} // namespace hostsim
