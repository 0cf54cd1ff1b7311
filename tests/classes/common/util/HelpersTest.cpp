/*
 * Checks three helpers for object lifetime: callbacks that reach their object only while it
 * exists, holders that create one shared instance on demand, and a process-wide drop of the
 * holders of one type. The tests tell instances apart by comparing shared pointers, so they keep
 * the old instance alive while asking for the new one.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "classes/common/IfAlive.h"
#include "classes/common/ProcessState.h"
#include "classes/common/SharedInstance.h"

namespace {

struct Counter {
    int calls = 0;
    int last = 0;
    void tick() { ++calls; }
    void add(int n) {
        ++calls;
        last = n;
    }
};

TEST(IfAliveTest, ReachesTheObjectOnlyWhileItExistsAndPassesTheArguments) {
    auto counter = std::make_shared<Counter>();
    std::function<void()> tick = ifAlive(counter, &Counter::tick);
    std::function<void(int)> add = ifAlive(counter, &Counter::add);
    // A callable gets the object by reference first and then the callback's own arguments, where a
    // member function would use its implicit object.
    std::function<void(bool)> done = ifAlive(counter, [](Counter& c, bool finished) { c.last = finished ? 1 : -1; });
    // The callback holds the object weakly.
    EXPECT_EQ(counter.use_count(), 1);
    tick();
    add(7);
    EXPECT_EQ(counter->calls, 2);
    EXPECT_EQ(counter->last, 7);
    done(false);
    EXPECT_EQ(counter->last, -1);

    // The test is the sole owner, so this destroys the Counter while all three callbacks remain
    // callable.
    counter.reset();
    tick(); // no object, no call: nothing to crash on under the sanitizers
    add(9);
    done(true);
}

struct Widget {};

TEST(SharedInstanceTest, OneInstanceForEveryThreadUntilReset) {
    SharedInstance<Widget> holder;
    std::vector<std::shared_ptr<Widget>> seen(8);
    std::vector<std::thread> threads;
    // Each thread writes its own slot of a vector sized beforehand, so the writes need no lock.
    // The index is captured by value because the loop goes on changing it.
    for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = holder.get(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(std::set<std::shared_ptr<Widget>>(seen.begin(), seen.end()).size(), 1u);

    // Holding the first instance keeps its address in use; otherwise a new Widget could land there
    // and compare equal.
    const auto first = holder.get();
    holder.reset();
    int made = 0;
    auto second = holder.get([&] {
        ++made;
        return std::make_shared<Widget>();
    });
    EXPECT_NE(second, first);
    // An instance exists by now, so this factory must not run and the count stays at 1.
    EXPECT_EQ(holder.get([&] {
        ++made;
        return std::make_shared<Widget>();
    }), second);
    EXPECT_EQ(made, 1);
}

struct Gadget {};

// Dropping one kind of state leaves every other kind; a holder that has ended is not reached.
TEST(ProcessStateTest, DropsEveryHolderOfOneTypeOnly) {
    SharedInstance<Widget> widgets, moreWidgets;
    SharedInstance<Gadget> gadgets;
    const auto w = widgets.get(), w2 = moreWidgets.get();
    const auto g = gadgets.get();
    {
        SharedInstance<Widget> ended;
        ended.get();
    }
    ProcessState::drop(typeid(Widget));
    EXPECT_NE(widgets.get(), w);
    EXPECT_NE(moreWidgets.get(), w2);
    EXPECT_EQ(gadgets.get(), g);
}

} // namespace
