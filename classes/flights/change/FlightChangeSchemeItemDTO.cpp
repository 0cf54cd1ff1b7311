/*
 * Fills one passenger's item from JSON by walking tables that pair a member with its key. readItem
 * does the work for both public readers: the first table is read for every reply, the second only
 * for full ones. A new text field therefore needs a member in the struct and a row in the table
 * that fits the replies carrying it.
 */
#include "classes/flights/change/FlightChangeSchemeItemDTO.h"

#include <utility>

#include "classes/flights/change/FlightChangeJson.h"

namespace {
using Item = FlightChangeSchemeItemDTO;
using Field = std::pair<std::string Item::*, const char*>;

// Read from every reply that carries items. The flight numbers' keys say "FlightNo".
const Field kSubmitFields[] = {
    {&Item::guestName, "guestName"},
    {&Item::firstNewFlinghtNo, "firstNewFlightNo"},
    {&Item::firstNewOriDateBJ, "firstNewOriDateBJ"},
    {&Item::firstNewOriMonthBJ, "firstNewOriMonthBJ"},
    {&Item::firstNewOriDayBJ, "firstNewOriDayBJ"},
    {&Item::firstNewOriWeekBJ, "firstNewOriWeekBJ"},
    {&Item::firstNewOriHHMMBJ, "firstNewOriHHMMBJ"},
    {&Item::secondNewFlinghtNo, "secondNewFlightNo"},
    {&Item::secondNewOriDateBJ, "secondNewOriDateBJ"},
    {&Item::secondNewOriMonthBJ, "secondNewOriMonthBJ"},
    {&Item::secondNewOriDayBJ, "secondNewOriDayBJ"},
    {&Item::secondNewOriWeekBJ, "secondNewOriWeekBJ"},
    {&Item::secondNewOriHHMMBJ, "secondNewOriHHMMBJ"},
    {&Item::firstDiffPrice, "firstDiffPrice"},
    {&Item::secondDiffPrice, "secondDiffPrice"},
    {&Item::firstGateFee, "firstGateFee"},
    {&Item::secondGateFee, "secondGateFee"},
    {&Item::orderType, "whichFlight"},
    {&Item::subtotalFee, "subtotalFee"},
    {&Item::firstFlightBgAppHeadId, "firstFlightBgAppHeadId"},
    {&Item::secondFlightBgAppHeadId, "secondFlightBgAppHeadId"},
};
// Read only from the existing-application and calculation replies.
const Field kFullOnlyFields[] = {
    {&Item::firstOldFlinghtNo, "firstOldFlightNo"},
    {&Item::firstOldOriDateBJ, "firstOldOriDateBJ"},
    {&Item::firstOldOriMonthBJ, "firstOldOriMonthBJ"},
    {&Item::firstOldOriDayBJ, "firstOldOriDayBJ"},
    {&Item::firstOldOriWeekBJ, "firstOldOriWeekBJ"},
    {&Item::firstOldOriHHMMBJ, "firstOldOriHHMMBJ"},
    {&Item::secondOldFlinghtNo, "secondOldFlightNo"},
    {&Item::secondOldOriDateBJ, "secondOldOriDateBJ"},
    {&Item::secondOldOriMonthBJ, "secondOldOriMonthBJ"},
    {&Item::secondOldOriDayBJ, "secondOldOriDayBJ"},
    {&Item::secondOldOriWeekBJ, "secondOldOriWeekBJ"},
    {&Item::secondOldOriHHMMBJ, "secondOldOriHHMMBJ"},
    {&Item::firstOriCityName, "firstOriCityName"},
    {&Item::firstDestCityName, "firstDestCityName"},
    {&Item::secondOriCityName, "secondOriCityName"},
    {&Item::secondDestCityName, "secondDestCityName"},
};

// The result starts as a default item, so whatever is not read keeps its default: with `full`
// false the old flights and city names stay empty.
Item readItem(const nlohmann::json& item, bool full) {
    Item out;
    // Each row holds a pointer to a member, and out.*member is that member of this item. The row
    // for orderType, for example, stores the text found under "whichFlight".
    for (const auto& [member, key] : kSubmitFields) out.*member = flightchange::text(item, key);
    if (full)
        for (const auto& [member, key] : kFullOnlyFields) out.*member = flightchange::text(item, key);
    // The two numbers stand outside the tables, which can only point at text members, and are read
    // for both kinds of reply.
    out.firstOriTimeLocalSys = foundation::values::intValue(foundation::values::field(item, "firstOriTimeLocalSys"));
    out.secondOriTimeLocalSys = foundation::values::intValue(foundation::values::field(item, "secondOriTimeLocalSys"));
    // The entries are kept (the conflict screen marks them), so here alone they are copied.
    const auto services = flightchange::objects(item, "servicesList");
    // `services` holds pointers into the parsed reply, which may be gone once the item is in use;
    // the copies let the item outlive it.
    out.servicesList.reserve(services.size());
    for (const nlohmann::json* entry : services) out.servicesList.push_back(*entry);
    return out;
}
} // namespace

// Serves the existing-application and calculation replies, by way of
// FlightChangeSchemeDTO::fromJson with `submitted` left false.
FlightChangeSchemeItemDTO FlightChangeSchemeItemDTO::fromJson(const nlohmann::json& item) { return readItem(item, true); }

// An item read this way has no old flights to show, so a row drawn from it would leave those
// labels blank.
FlightChangeSchemeItemDTO FlightChangeSchemeItemDTO::fromSubmitJson(const nlohmann::json& item) {
    return readItem(item, false);
}
