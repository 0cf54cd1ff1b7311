/*
 * Holds two functions that other code registers, one giving the signed-in ids and one the festival
 * of a date, and calls them on request. Each sits in its own function-local static with its own
 * lock. Before registration the callers get empty results.
 */
#include <mutex>

#include "classes/common/FestivalLookup.h"
#include "classes/common/SignedInUser.h"

namespace {
// Registered once at start-up, read from any thread.
template <typename Fn>
class Registered {
public:
    void set(Fn fn) {
        std::lock_guard lock(mutex_);
        fn_ = std::move(fn);
    }
    // Hands out a copy, so the registered function runs after the lock is released and may itself
    // come back here without a deadlock.
    Fn get() const {
        std::lock_guard lock(mutex_);
        return fn_;
    }

private:
    mutable std::mutex mutex_;
    Fn fn_;
};

Registered<SignedInUser::Provider>& userProvider() {
    static Registered<SignedInUser::Provider> r;
    return r;
}
Registered<FestivalLookup::Lookup>& festivalLookup() {
    static Registered<FestivalLookup::Lookup> r;
    return r;
}
} // namespace

void SignedInUser::setProvider(Provider provider) { userProvider().set(std::move(provider)); }

SignedInIds SignedInUser::current() {
    auto fn = userProvider().get();
    return fn ? fn() : SignedInIds{};
}

void FestivalLookup::setLookup(Lookup lookup) { festivalLookup().set(std::move(lookup)); }

std::string FestivalLookup::festivalOf(const CFGregorianDate& date) {
    auto fn = festivalLookup().get();
    return fn ? fn(date) : std::string();
}
