/*
 * Reads the booking history from its archive, on a background queue or in place, and writes it
 * back with the current booking added. Both loads go through readHistory and keep the present list
 * when it yields nothing. Saving starts from the list in memory, so a load has to come first for
 * older records to be included.
 */
#include "classes/services/taxi/BookTaxiModel.h"

#include <algorithm>

#include "classes/common/CacheUtil.h"
#include "classes/common/SharedInstance.h"
#include "platform/foundation/Dispatch.h"

namespace {
SharedInstance<BookTaxiModel> gBookTaxiModel;
} // namespace

std::shared_ptr<BookTaxiModel> BookTaxiModel::shareInstance() { return gBookTaxiModel.get(); }

// Nothing means no stored array; a stored empty array gives an empty list, which does replace the
// old one. Elements that are not dictionaries are skipped.
std::optional<std::vector<TaxiOrderModel>> BookTaxiModel::readHistory() {
    const auto stored = CacheUtil::selectData(kHistoryName, CacheUtil::kArray, true);
    const auto* list = stored && stored->value() ? stored->value()->array() : nullptr;
    if (!list) return std::nullopt;
    std::vector<TaxiOrderModel> out;
    for (const auto& record : *list)
        if (record.dictionary()) out.push_back(TaxiOrderModel::initWithCoder(record));
    return out;
}

void BookTaxiModel::loadHistory(std::function<void()> done) {
    std::weak_ptr<BookTaxiModel> weak = shareInstance();
    foundation::Dispatch::globalAsync([weak, done = std::move(done)] {
        auto loaded = readHistory();
        foundation::Dispatch::mainAsync([weak, loaded = std::move(loaded), done] {
            // The list changes only if the model is alive and the read succeeded, but done runs
            // either way, so it is no sign of success.
            if (auto self = weak.lock(); self && loaded) self->history_ = *loaded;
            if (done) done();
        });
    });
}

void BookTaxiModel::loadHistoryNow() {
    if (auto loaded = readHistory()) history_ = std::move(*loaded);
}

bool BookTaxiModel::saveLocalData() const {
    TaxiOrderModel entry;
    entry.name = userName;
    entry.addressFrom = startAddress;
    entry.addressTo = endAddress;
    entry.phoneNo = userTel;
    foundation::Value::Array list;
    for (const auto& m : history_) list.push_back(m.encodeWithCoder());
    list.push_back(entry.encodeWithCoder());
    return CacheUtil::saveData(CacheObject(foundation::Value(std::move(list))), kHistoryName, CacheUtil::kArray, true);
}

bool BookTaxiModel::isContainPhone(const std::string& phone) const {
    // A record without a phone number matches nothing, not even an empty search text.
    return std::any_of(history_.begin(), history_.end(),
                       [&](const TaxiOrderModel& m) { return m.phoneNo && *m.phoneNo == phone; });
}
