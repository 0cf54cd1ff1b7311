#pragma once
// One identity-document type of a route kind, as booking and the document-type picker hold it
// ("cardTypeId" "1" is the identity card). The lookup by id searches booking's lists, which
// booking names through setBookingSources() when it starts; until then there is no list.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/Result.h"

class CardType {
public:
    std::int32_t cardTypeId = 0;
    std::optional<std::string> cardTypeName;
    std::optional<std::string> cardTypeCode;

    // From an element of "cardTypes" (its code travels as "catdTypeCode").
    static CardType getInstanceWithDic(const nlohmann::json& dic);
    static CardType getInstanceWithId(std::int32_t id, std::optional<std::string> ctName,
                                      std::optional<std::string> ctCode);

    using List = std::vector<CardType>;
    struct BookingSources {
        // The booking state's document types (nothing when it has none).
        std::function<std::optional<List>()> bookingList;
        // Booking's cached document types of a route kind (nothing when not cached).
        std::function<std::optional<List>(const std::string& routeType)> localCardTypes;
    };
    static BookingSources bookingSources();
    // Booking's cached document types of a route kind; nothing when not cached or before
    // booking has named its sources.
    static std::optional<List> localCardTypes(const std::string& routeType);

    // What the document-type picker further asks of booking.
    struct PickerSources {
        // Keeps a loaded list as the booking state's document types.
        std::function<void(const List&)> setBookingList;
        // The host's document types of a route kind (kept in booking's cache on success); the
        // answer comes on the main thread.
        std::function<void(const std::string& routeType, std::function<void(Result<List>)>)> networkCardTypes;
    };
    static void setPickerSources(PickerSources sources);
    static PickerSources pickerSources();
    static void setBookingSources(BookingSources sources);

    // The list the lookup of a route kind searches: the booking state's when it has one (even an
    // empty one), else booking's cache of the route kind. A screen that looks up many ids reads
    // it once.
    static std::optional<List> listForRoute(const std::string& routeType);
    // The first type of that id in listForRoute(routeType); nothing when none matches.
    static std::optional<CardType> getCardTypeById(std::int32_t id, const std::string& routeType);
    static std::optional<CardType> getCardTypeById(std::int32_t id, const std::optional<List>& list);
};
