/*
 * Reads the reply to a message analysis into one of two record types. Both readers share one
 * template and differ only in the member pointers that say where the three texts go.
 */
#include "classes/flights/search/MatchRecords.h"

#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"

namespace {

// A usable reply's "flightNo", "depCity" and "desCity" into the record's three fields, or the
// failure: an empty reply, or the host's error text.
template <class Record>
Result<Record> readAnalysis(const nlohmann::json& reply, std::string Record::*number, std::string Record::*from,
                            std::string Record::*to) {
    if (!reply.is_object() || reply.empty()) return Failure{RequestResult::networkMessage(), {}};
    // An absent key reads as an empty text, so a record can succeed with blank fields.
    auto text = [&](const char* key) {
        auto it = reply.find(key);
        return it == reply.end() ? std::string() : StringUtil::convertEmpty(*it);
    };
    // Tested before the fields are read: a reply with both "errMsg" and "flightNo" is a failure.
    if (const std::string error = text("errMsg"); !error.empty()) return Failure{error, {}};
    Record r;
    r.*number = text("flightNo");
    r.*from = text("depCity");
    r.*to = text("desCity");
    return r;
}

} // namespace

Result<RecordFlightResult> readAnalysisFlight(const nlohmann::json& reply) {
    return readAnalysis(reply, &RecordFlightResult::flightNo, &RecordFlightResult::depCity,
                        &RecordFlightResult::desCity);
}

// The reply's "flightNo" lands in orderNo here, and its cities in the two city code fields.
Result<RecordResult> readAnalysisOrder(const nlohmann::json& reply) {
    return readAnalysis(reply, &RecordResult::orderNo, &RecordResult::fromDestCityThreeCode,
                        &RecordResult::toDestCityThreeCode);
}
