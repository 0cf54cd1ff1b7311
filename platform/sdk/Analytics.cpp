/*
 * Appends each reported page view or event to one list, in the order the calls take the lock. The
 * reporting methods all go through record, and events hands out a copy that later reports don't
 * change.
 */
#include "platform/sdk/Analytics.h"

#include <mutex>

namespace sdk {
namespace {
std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::vector<Analytics::Event>& store() {
    static std::vector<Analytics::Event> e;
    return e;
}
void record(Analytics::Event e) {
    std::lock_guard g(lock());
    store().push_back(std::move(e));
}
} // namespace

void Analytics::beginLogPageView(const std::string& page) { record({Kind::PageBegin, page}); }
void Analytics::endLogPageView(const std::string& page) { record({Kind::PageEnd, page}); }
void Analytics::event(const std::string& name, const std::map<std::string, std::string>& properties) {
    record({Kind::Custom, name, properties});
}

// Begin and end are stored as two separate entries; nothing here pairs them or measures the time
// between.
void Analytics::beginEvent(const std::string& name) { record({Kind::TimedBegin, name}); }
void Analytics::endEvent(const std::string& name) { record({Kind::TimedEnd, name}); }

std::vector<Analytics::Event> Analytics::events() {
    std::lock_guard g(lock());
    return store();
}

void Analytics::reset() {
    std::lock_guard g(lock());
    store().clear();
}

} // namespace sdk
