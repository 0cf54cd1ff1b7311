/*
 * Keeps boarding passes in one cached list and remembers in memory those that could not be
 * written. add reads the file, leaves it alone if the pass is there, and otherwise rewrites the
 * whole list with the new pass in front. A failed write puts the pass on the refused list, which
 * the next add that writes successfully empties; calling save directly does not.
 */
#include "classes/flights/checkin/CheckinHistory.h"

#include <algorithm>
#include <mutex>

#include "classes/common/CacheUtil.h"
#include "platform/foundation/Sandbox.h"

namespace {
// Main thread only, as the check-in screens are.
std::vector<BoardSubmitArg>& refusedThisRun() {
    static std::vector<BoardSubmitArg> passes;
    // The hook calls this function again, so onRestart must store it and not run it at once:
    // entering call_once on the same flag from inside would deadlock.
    static std::once_flag joined;
    // A restarted program has only what the file kept.
    std::call_once(joined, [] { foundation::Sandbox::onRestart([] { refusedThisRun().clear(); }); });
    return passes;
}

bool holds(const std::vector<BoardSubmitArg>& list, const BoardSubmitArg& pass) {
    return std::any_of(list.begin(), list.end(), [&](const BoardSubmitArg& kept) { return kept.isSamePass(pass); });
}
} // namespace

std::vector<BoardSubmitArg> CheckinHistory::load() {
    std::vector<BoardSubmitArg> out;
    const auto list = CacheUtil::selectLeadingItems(kName, kMaxRecords, false);
    if (!list) return out;
    for (const auto& record : *list)
        if (record.dictionary()) out.push_back(BoardSubmitArg::initWithCoder(record));
    return out;
}

bool CheckinHistory::save(const std::vector<BoardSubmitArg>& history) {
    foundation::Value::Array list;
    const std::size_t kept = std::min(history.size(), kMaxRecords);
    list.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) list.push_back(history[i].encodeWithCoder());
    return CacheUtil::saveData(CacheObject(foundation::Value(std::move(list))), kName, CacheUtil::kArray, false);
}

bool CheckinHistory::add(const BoardSubmitArg& pass) {
    auto stored = load();
    if (holds(stored, pass)) return true;
    auto& refused = refusedThisRun();
    std::vector<BoardSubmitArg> history{pass};
    for (const auto& earlier : refused)
        if (!earlier.isSamePass(pass)) history.push_back(earlier);
    // With refused B, A and stored Z, adding C writes C, B, A, Z; beyond the limit, save cuts from
    // the end, where the oldest are.
    history.insert(history.end(), stored.begin(), stored.end());
    if (save(history)) {
        refused.clear();
        return true;
    }
    // Dropping an earlier copy first keeps a pass refused twice from being listed twice.
    std::erase_if(refused, [&](const BoardSubmitArg& earlier) { return earlier.isSamePass(pass); });
    refused.insert(refused.begin(), pass);
    if (refused.size() > kMaxRecords) refused.resize(kMaxRecords);
    return false;
}

std::vector<BoardSubmitArg> CheckinHistory::notKept() { return refusedThisRun(); }
