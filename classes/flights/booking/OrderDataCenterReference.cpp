// The booking data centre's reference lists: document types per route type and countries, kept
// on the device per language (clearable) and served from there once cached.
#include "classes/common/CacheUtil.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestResult.h"
#include "classes/flights/booking/OrderDataCenter.h"
#include "classes/passengers/CardType.h"
#include "classes/passengers/Country.h"
#include "platform/foundation/Values.h"

namespace {
using nlohmann::json;
using foundation::values::field;
using foundation::values::stringValue;

// Reading and saving share this name; under a changed one, lists already on the device would no
// longer be found.
constexpr const char* kReferenceCountryFile = "CountryName";

// Entries that are no dictionaries are skipped, and a value that is no array gives an empty list.
std::vector<CardType> referenceCardTypes(const json& list) {
    std::vector<CardType> out;
    if (list.is_array())
        for (const auto& e : list)
            if (e.is_object()) out.push_back(CardType::getInstanceWithDic(e));
    return out;
}

// Reads with the same kArray and closing true that referenceStore and getCountry save with. The
// three must stay in step, or a saved list may not be found again.
std::optional<json> referenceStored(const std::string& name) {
    auto stored = CacheUtil::selectData(name, CacheUtil::kArray, true);
    if (!stored || !stored->value()) return std::nullopt;
    return stored->value()->toJson();
}

bool referenceStore(const std::string& name, const json& list) {
    return CacheUtil::saveData(CacheObject(foundation::Value::fromJson(list)), name, CacheUtil::kArray, true);
}

// Made straight from the records: the stored form is the only other copy of the list while it
// is written.
foundation::Value referenceCountryArchive(const std::vector<Country>& list) {
    // A missing code or name is written as an empty string, so each stored entry has all three
    // keys.
    foundation::Value::Array out;
    out.reserve(list.size());
    for (const auto& c : list)
        out.emplace_back(foundation::Value::Dictionary{{"countryCode", c.countryCode.value_or("")},
                                                       {"countryName", c.countryName.value_or("")},
                                                       {"countryNameEN", c.countryNameEN.value_or("")}});
    return out;
}

// The keys must match those written by referenceCountryArchive. This is the device's own form of a
// country; the host's entries are read by getInstanceWithDic instead.
std::vector<Country> referenceCountries(const json& archive) {
    std::vector<Country> out;
    if (archive.is_array())
        for (const auto& e : archive)
            if (e.is_object())
                out.push_back(Country::getInstanceWithCountryCode(stringValue(field(e, "countryCode")),
                                                                  stringValue(field(e, "countryName")),
                                                                  stringValue(field(e, "countryNameEN"))));
    return out;
}

// A reference reply ({"result": "Y", ...} or {"message": ...}) from a body-as-data result.
std::optional<json> referenceReply(const BookingResult& result, const OrderDataCenter::FinishBlock& finish) {
    // As in dataCenterReply, nullopt means that finish has already been called and the caller has
    // only to return.
    if (!result.ok()) {
        finish(result);
        return std::nullopt;
    }
    auto reply = parseReplyBody(stringValue(result.data()));
    if (!reply || !reply->is_object()) {
        finish(RequestResult::failure(RequestResult::parseFailedText()));
        return std::nullopt;
    }
    // Anything but "Y" is a refusal, a missing "result" included, and the host's message becomes
    // its text.
    if (stringValue(field(*reply, "result")) != "Y") {
        finish(RequestResult::refusal(stringValue(field(*reply, "message"))));
        return std::nullopt;
    }
    return reply;
}
} // namespace

// Routes other than "100" and "001" share the last name, so "010" and an unknown route read and
// write the same list.
std::string OrderDataCenter::getLocalCardTypeFileName(const std::string& routeType) {
    if (routeType == "100") return "DomesticCardType";
    if (routeType == "001") return "InternationCardType";
    return "AreaCardType";
}

std::optional<std::vector<CardType>> OrderDataCenter::getLocalCardType(const std::string& routeType) {
    auto stored = referenceStored(getLocalCardTypeFileName(routeType));
    // An empty stored list counts as nothing stored, so the caller can tell that it has to ask the
    // host.
    if (!stored || !stored->is_array() || stored->empty()) return std::nullopt;
    return referenceCardTypes(*stored);
}

// Asks the host without looking at the device first; a caller that wants the stored list calls
// getLocalCardType.
void OrderDataCenter::getNetWorkCardTypeData(const std::string& routeType, FinishBlock finish) {
    OrderRequest::initWithDefaultSetting()->getCardTypeFromNetwork(
        routeType, [routeType, finish](const BookingResult& result) {
            auto reply = referenceReply(result, finish);
            if (!reply) return;
            const json& list = field(*reply, "cardTypes");
            // A reply without a list stores an empty array in place of the former one, which
            // getLocalCardType then reads as nothing stored. The caller still gets a success, with
            // an empty list.
            referenceStore(getLocalCardTypeFileName(routeType), list.is_array() ? list : json::array());
            finish(BookingResult::withRecord(std::make_shared<std::vector<CardType>>(referenceCardTypes(list))));
        });
}

// With a stored list finish runs before this method returns, otherwise when the reply comes.
// Callers must have their state ready before the call.
void OrderDataCenter::getCountry(FinishBlock finish) {
    if (auto stored = referenceStored(kReferenceCountryFile); stored && stored->is_array() && !stored->empty())
        return finish(BookingResult::withRecord(std::make_shared<std::vector<Country>>(referenceCountries(*stored))));
    OrderRequest::initWithDefaultSetting()->getCountryFromNetwork([finish](const BookingResult& result) {
        auto reply = referenceReply(result, finish);
        if (!reply) return;
        std::vector<Country> list;
        // A reply without "Countrys" still ends as a success with an empty list, so callers have
        // to check for one, as the passenger form does.
        if (const auto& raw = field(*reply, "Countrys"); raw.is_array())
            for (const auto& e : raw)
                if (e.is_object()) list.push_back(Country::getInstanceWithDic(e));
        reply.reset(); // the records hold what is kept of it
        // A list the disk cannot keep is only asked of the host again at the next opening.
        CacheUtil::saveData(CacheObject(referenceCountryArchive(list)), kReferenceCountryFile, CacheUtil::kArray, true);
        // The list is moved away only here, after the archive has been made from it.
        finish(BookingResult::withRecord(std::make_shared<std::vector<Country>>(std::move(list))));
    });
}
