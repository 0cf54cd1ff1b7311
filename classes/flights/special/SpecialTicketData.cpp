/*
 * Carries a chosen row to a sendable ticket query and counts the week spans shown beside it. The
 * query build first asks for a key pair, shortens both keys, stores the second in the object and
 * only then hands out a query sealed with the first. The label and end-date lists walk the same
 * span table, so equal positions in them mean the same span.
 */
#include "classes/flights/special/SpecialTicketData.h"

#include <array>

#include "classes/common/DESEncrytion.h"
#include "classes/common/DeviceCalendar.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/RequestKeyPair.h"
#include "classes/common/RequestResult.h"
#include "classes/flights/special/SpecialService.h"
#include "platform/foundation/Values.h"

namespace {
using nlohmann::json;

// Both factories come through here and differ only in whether isHot is read. The fields not set
// here, such as the departure name and the English names, stay empty.
std::shared_ptr<SpecialTicketData> ticketDataFromRow(const json& row, bool withHot) {
    auto text = [&](const char* key) { return foundation::values::stringValue(foundation::values::field(row, key)); };
    auto d = std::make_shared<SpecialTicketData>();
    d->arrCityCode = text("arrCityCode");
    d->arrCityName = text("arrCityName");
    d->oriCityCode = text("oriCityCode");
    d->flightDateBegin = text("flightDateBegin");
    d->flightDateEnd = text("flightDateEnd");
    if (withHot) d->isHot = text("isHot");
    return d;
}

// First and last day of each span, in days from today.
constexpr std::array<std::pair<int, int>, 5> kSpecialSpans = {{{1, 7}, {8, 14}, {15, 21}, {22, 28}, {29, 89}}};

// For the seventh of March this gives "07.Mar" in English and "03月07日" with the default texts
// otherwise. The month index wraps: 1 gives 0 and 12 gives 11.
std::string ticketDayLabel(DeviceCalendar::Date date) {
    if (InternationalUtil::userLanguage() == "en") {
        static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        const auto f = DeviceCalendar::fields(date);
        return DeviceCalendar::format(date, "dd") + "." + kMonths[static_cast<std::size_t>((f.month + 11) % 12)];
    }
    return DeviceCalendar::format(date, "MM") + localized("common_components_calendar_01097", "月") +
           DeviceCalendar::format(date, "dd") + localized("common_components_calendar_01094", "日");
}
} // namespace

std::shared_ptr<SpecialTicketData> SpecialTicketData::initWithCoder(const json& row) { return ticketDataFromRow(row, true); }
std::shared_ptr<SpecialTicketData> SpecialTicketData::initWithSpecialData(const json& row) { return ticketDataFromRow(row, false); }

SpecialTicketData::Query SpecialTicketData::queryUnder(const std::string& requestKey) const {
    // The one city code fills both the city and the airport field, while the dates go out
    // unenciphered.
    auto seal = [&](const std::string& v) { return DESEncrytion::encrypt(v, 0, requestKey).value_or(std::string()); };
    return {{"departureCityCode", seal(oriCityCode)},  {"departureAirportCode", seal(oriCityCode)},
            {"destinationCityCode", seal(arrCityCode)}, {"destinationAirportCode", seal(arrCityCode)},
            {"flightDateBegin", flightDateBegin},       {"flightDateEnd", flightDateEnd}};
}

void SpecialTicketData::getSpecialListDicWithSuccess(std::function<void(const Query&)> success,
                                                     std::function<void(const std::string&)> error) {
    // The handler writes to this object after the call has returned, so it holds a strong
    // reference. The object must already be owned by a shared_ptr, or shared_from_this fails.
    auto self = shared_from_this();
    SpecialService().getSpecialCityKeyWithsuccess(
        [self, success, error](const json& reply) {
            const auto texts = RequestKeyPair::usableTexts(reply, true);
            const auto first = texts ? RequestKeyPair::shorten((*texts)[0]) : std::nullopt;
            const auto second = texts ? RequestKeyPair::shorten((*texts)[1]) : std::nullopt;
            if (!first || !second) {
                if (error) error(RequestResult::networkMessage());
                return;
            }
            // Stored before the success handler runs, because that handler may read myPassword to
            // open the tickets.
            self->myPassword = *second;
            if (success) success(self->queryUnder(*first));
        },
        [error](const std::string& text) {
            if (error) error(text);
        });
}

std::shared_ptr<SpecialTicketData::Query> SpecialTicketData::getSpecialListDic() {
    auto query = std::make_shared<Query>();
    // The handler fills the very map that is returned, so the caller sees it empty until the pair
    // arrives. The null error handler is why the build tests it before each call.
    getSpecialListDicWithSuccess([query](const Query& q) { *query = q; }, nullptr);
    return query;
}

std::vector<std::string> SpecialTicketData::getDateArray() const {
    // The clock is read once so that all spans count from the same moment, even around midnight.
    // On the first of March the first label is "(03月02日-03月08日)" with the default texts.
    const auto now = DeviceCalendar::now();
    std::vector<std::string> labels;
    for (const auto& [first, last] : kSpecialSpans)
        labels.push_back("(" + ticketDayLabel(DeviceCalendar::addDays(now, first)) + "-" +
                         ticketDayLabel(DeviceCalendar::addDays(now, last)) + ")");
    return labels;
}

std::vector<std::string> SpecialTicketData::getEndTimeArray() const {
    const auto now = DeviceCalendar::now();
    std::vector<std::string> ends;
    // The year, month and day marks here are fixed and do not follow the user's language, unlike
    // the labels.
    for (const auto& span : kSpecialSpans) ends.push_back(DeviceCalendar::format(DeviceCalendar::addDays(now, span.second), "yyyy年MM月dd日"));
    return ends;
}

std::string SpecialTicketData::getBegainDate() const { return DeviceCalendar::format(DeviceCalendar::now(), "yyyy-MM-dd"); }

std::optional<std::string> SpecialTicketData::getDicFromstr(const std::string& text, const std::string& key) {
    return DESEncrytion::decryptWithText(text, key);
}
