/*
 * Keeps one locked list of drop functions, each filed under a type and an optional owner. enroll()
 * adds an entry, withdraw() removes those of an owner, and drop() runs those of a type, leaving
 * them enrolled.
 */
#include "classes/common/ProcessState.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {
struct Keeper {
    std::type_index kept;
    std::function<void()> drop;
    const void* owner;
};

struct Keepers {
    std::mutex mutex;
    std::vector<Keeper> list;
};

// Built on first use, so a namespace-scope holder in another source file can enroll during static
// initialization, whatever the order.
Keepers& keepers() {
    static Keepers k;
    return k;
}
} // namespace

void ProcessState::enroll(std::type_index kept, std::function<void()> drop, const void* owner) {
    auto& k = keepers();
    std::lock_guard lock(k.mutex);
    k.list.push_back({kept, std::move(drop), owner});
}

void ProcessState::withdraw(const void* owner) {
    // Entries enrolled without an owner carry null, so a null here would otherwise remove them
    // all.
    if (!owner) return;
    auto& k = keepers();
    std::lock_guard lock(k.mutex);
    std::erase_if(k.list, [owner](const Keeper& keeper) { return keeper.owner == owner; });
}

void ProcessState::drop(std::type_index kept) {
    std::vector<std::function<void()>> drops;
    {
        auto& k = keepers();
        std::lock_guard lock(k.mutex);
        for (const auto& keeper : k.list)
            if (keeper.kept == kept) drops.push_back(keeper.drop);
    }
    // Outside the lock: a dropped instance's destructor may construct and enroll another keeper.
    for (const auto& d : drops) d();
}
