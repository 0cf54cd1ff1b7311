// The assistant's flight status action: the day's status by number or by cities, each
// airline's logo loaded, then the status list.
#include <cctype>
#include <mutex>

#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/status/DynamicTableViewController.h"
#include "classes/flights/status/FlightDynamicDataCenter.h"
#include "classes/voice/VAHomeViewController.h"
#include "classes/voice/VAService.h"

namespace {
// What the logo replies of one status query share.
struct StatusQuery {
    std::mutex lock;
    FlightDynamicEngine::Records records;
    nlohmann::json airlines;
    std::map<std::string, std::string> fields;
    // Counts logo replies with and without an image; reaching the number of records means all are
    // in.
    std::size_t replies = 0;
};

// Flight numbers are written in ASCII.
std::string upperCase(std::string text) {
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which a plain char may hold.
    for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

// Builds the query from the cities' names, not their codes. A city that is not an object, or has
// no usable name, is left out, and the query goes on with what remains.
void VAHomeViewController::flightDynamicByCity(const nlohmann::json& params) {
    std::map<std::string, std::string> fields;
    for (const auto& [field, key] : {std::pair{"depCity", "departCity"}, std::pair{"desCity", "arriveCity"}}) {
        auto it = params.find(key);
        if (it == params.end() || !it->is_object()) continue;
        if (auto name = VAService::getClearCityName(VAService::text(*it, "name"))) fields[field] = *name;
    }
    queryFlightDynamic(fields);
}

void VAHomeViewController::flightDynamicByNum(const std::string& number) { queryFlightDynamic({{"flightNo", number}}); }

// Both ways of asking end here. The list is pushed only after every record's logo request has
// answered, so the indicator stays up through both stages.
void VAHomeViewController::queryFlightDynamic(const std::map<std::string, std::string>& fields) {
    ProgressIndicator::showDialWithView(view());
    std::weak_ptr<VAHomeViewController> weak = selfAs<VAHomeViewController>();
    FlightDynamicDataCenter::getFlightDynamic_DataCenter(
        fields,
        [weak, fields](FlightDynamicEngine::StatusResult result) {
            auto self = weak.lock();
            if (!self) return;
            // No list: there is no such flight today. An empty list says nothing more.
            if (result.flightDynamicList.empty()) {
                ProgressIndicator::hideDialWithView(self->view());
                if (!result.listGiven)
                    Notify::showAlertDialog({}, localized("dynamic_home_controller_01010", "当日无该航班"));
                // Returning here matters: with no records no logo reply would ever come, so the
                // code that hides the indicator would never run.
                return;
            }
            auto query = std::make_shared<StatusQuery>();
            query->records = result.flightDynamicList;
            query->airlines = result.airLinehashMap;
            query->fields = fields;
            auto replied = [weak, query](const std::shared_ptr<FlightDynamic>& record,
                                         const std::optional<foundation::Image>& logo) {
                // Logo replies may overlap, so the count and the check for the last one happen
                // under one lock.
                std::lock_guard g(query->lock);
                ++query->replies;
                if (logo) record->logo = *logo;
                // With three records the first two replies stop here and the third opens the list.
                // This relies on one reply per record, which is why a failed logo also calls
                // replied, with no image.
                if (query->replies != query->records.size()) return;
                auto self = weak.lock();
                if (!self) return;
                ProgressIndicator::hideDialWithView(self->view());
                auto list = std::make_shared<DynamicTableViewController>();
                // A search by number is titled with that number in capitals, so "ab123" shows as
                // "AB123"; one by cities gets both names. With neither a number nor a desCity, no
                // title is set.
                if (auto no = query->fields.find("flightNo"); no != query->fields.end())
                    list->setTitle(upperCase(no->second));
                else if (query->fields.contains("desCity"))
                    list->setTitle(query->fields["depCity"] + " - " + query->fields["desCity"]);
                list->setDataArr(query->records);
                list->setAirLinesDic(query->airlines);
                list->setDataArrCopy(query->records);
                self->pushIfOnTop(list, true);
            };
            // Each pair of blocks captures its own record, so a logo reaches the right flight in
            // whatever order the replies come.
            for (const auto& record : query->records)
                FlightDynamicDataCenter::getImageWithURL_DataCenter(
                    record->logoUrl, [replied, record](foundation::Image logo) { replied(record, logo); },
                    [replied, record](const std::string&) { replied(record, std::nullopt); });
        },
        [weak](const std::string& message) {
            auto self = weak.lock();
            if (!self) return;
            ProgressIndicator::hideDialWithView(self->view());
            // An empty message only takes the indicator down, as an alert would have nothing to
            // say.
            if (!message.empty()) Notify::showAlertDialog({}, message);
        });
}
