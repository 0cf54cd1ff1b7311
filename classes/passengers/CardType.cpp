/*
 * Builds document types from JSON or from plain values and finds them by id in lists that booking
 * supplies. The lists are not kept here: two process-wide sets of callbacks are, and a lookup asks
 * them afresh through listForRoute().
 */
#include "classes/passengers/CardType.h"

#include <mutex>

#include "classes/passengers/PassengerText.h"
#include "platform/foundation/Values.h"

namespace {
// Guards both source sets below; it is held just while one is copied or replaced.
std::mutex gCardTypeSourcesMutex;
CardType::BookingSources gCardTypeSources;
CardType::PickerSources gCardTypePickerSources;

} // namespace

CardType CardType::getInstanceWithDic(const nlohmann::json& dic) {
    CardType t;
    t.cardTypeId = foundation::values::intValue(foundation::values::field(dic, "cardTypeId"));
    t.cardTypeName = passengerText(dic, "cardTypeName");
    t.cardTypeCode = passengerText(dic, "catdTypeCode");
    return t;
}

CardType CardType::getInstanceWithId(std::int32_t id, std::optional<std::string> ctName,
                                     std::optional<std::string> ctCode) {
    CardType t;
    t.cardTypeId = id;
    t.cardTypeName = std::move(ctName);
    t.cardTypeCode = std::move(ctCode);
    return t;
}

void CardType::setBookingSources(BookingSources sources) {
    std::lock_guard lock(gCardTypeSourcesMutex);
    gCardTypeSources = std::move(sources);
}

void CardType::setPickerSources(PickerSources sources) {
    std::lock_guard lock(gCardTypeSourcesMutex);
    gCardTypePickerSources = std::move(sources);
}

CardType::PickerSources CardType::pickerSources() {
    std::lock_guard lock(gCardTypeSourcesMutex);
    return gCardTypePickerSources;
}

// Returns a copy, so the callbacks run after the lock is released and may themselves call the
// setters or getters here without a deadlock.
CardType::BookingSources CardType::bookingSources() {
    std::lock_guard lock(gCardTypeSourcesMutex);
    return gCardTypeSources;
}

std::optional<CardType::List> CardType::localCardTypes(const std::string& routeType) {
    const auto local = bookingSources().localCardTypes;
    return local ? local(routeType) : std::nullopt;
}

std::optional<CardType::List> CardType::listForRoute(const std::string& routeType) {
    const BookingSources sources = bookingSources();
    std::optional<List> list = sources.bookingList ? sources.bookingList() : std::nullopt;
    // Tests for no list, not for an empty one: if booking holds an empty list, the cache is not
    // asked and the lookup finds nothing.
    if (!list) list = localCardTypes(routeType);
    return list;
}

std::optional<CardType> CardType::getCardTypeById(std::int32_t id, const std::string& routeType) {
    return getCardTypeById(id, listForRoute(routeType));
}

std::optional<CardType> CardType::getCardTypeById(std::int32_t id, const std::optional<List>& list) {
    if (!list) return std::nullopt;
    // The first match wins, so of two entries with the same id the later one is not reached.
    for (const auto& t : *list)
        if (t.cardTypeId == id) return t;
    return std::nullopt;
}
