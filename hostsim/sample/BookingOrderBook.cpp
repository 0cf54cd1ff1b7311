/*
 * Keeps placed orders in memory in the order they came, with one mutex guarding both the list and
 * the counter; lookups return copies, so callers hold nothing that a later add() could move.
 */
#include "hostsim/sample/BookingOrderBook.h"

namespace hostsim {

std::string HostOrderBook::add(const std::string& userId, const std::string& custId, nlohmann::json document) {
    std::lock_guard lock(mutex_);
    // The first order is LY2026121400, the next LY2026121401.
    HostOrder order{"LY" + std::to_string(next_++), userId, custId, std::move(document), false};
    orders_.push_back(order);
    return order.orderNo;
}

std::optional<HostOrder> HostOrderBook::find(const std::string& orderNo) const {
    std::lock_guard lock(mutex_);
    for (const auto& o : orders_)
        if (o.orderNo == orderNo) return o;
    return std::nullopt;
}

std::vector<HostOrder> HostOrderBook::ordersOf(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    std::vector<HostOrder> out;
    for (const auto& o : orders_)
        if (o.userId == userId) out.push_back(o);
    return out;
}

} // namespace hostsim
