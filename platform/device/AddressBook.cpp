/*
 * Keeps one process-wide address book behind a single mutex and plays the access prompt that
 * guards it. A request counts itself, settles the grant under the lock and then answers from a
 * detached thread; the waiting variant builds on it and turns that callback into a blocking call.
 * Readers get copies: allPeople depends on the grant the last answered request left, storedPeople
 * does not.
 */
#include "platform/device/AddressBook.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/foundation/Clock.h"
#include "platform/ui/Device.h"

namespace device {
namespace {
struct AddressBookState {
    std::mutex mutex;
    std::vector<AddressBookPerson> people;
    bool userAllows = true;
    bool withheld = false;
    int openPrompts = 0; // requests shown and never answered
    int requests = 0;    // requests shown
    bool granted = false;
    int nextRecordId = 1;
};

AddressBookState& addressBookState() {
    static AddressBookState s;
    return s;
}
} // namespace

void AddressBook::setPeople(std::vector<AddressBookPerson> people) {
    auto& s = addressBookState();
    std::lock_guard lock(s.mutex);
    s.people = std::move(people);
    // Ids carry on from earlier people until reset: with 1 to 3 handed out, two new people get 4
    // and 5, so a record kept from the old set matches nobody in updatePerson.
    for (auto& p : s.people) p.recordId = s.nextRecordId++;
}

void AddressBook::setUserAllows(bool allows) {
    auto& s = addressBookState();
    std::lock_guard lock(s.mutex);
    s.userAllows = allows;
}

void AddressBook::setAnswerWithheld(bool withheld) {
    auto& s = addressBookState();
    std::lock_guard lock(s.mutex);
    s.withheld = withheld;
}

void AddressBook::reset() {
    auto& s = addressBookState();
    std::lock_guard lock(s.mutex);
    s.people.clear();
    s.userAllows = true;
    s.withheld = false;
    s.openPrompts = 0;
    s.requests = 0;
    s.granted = false;
    s.nextRecordId = 1;
}

void AddressBook::requestAccess(std::function<void(bool)> answer) {
    bool allows = false;
    {
        auto& s = addressBookState();
        std::lock_guard lock(s.mutex);
        ++s.requests;
        // A withheld request raises both counters but leaves the grant as it was, and its callback
        // is dropped without being called.
        if (s.withheld) {
            ++s.openPrompts;
            return;
        }
        allows = s.userAllows;
        // The grant is stored before the callback starts, so a callback that reads allPeople
        // already sees the result of its own request.
        s.granted = allows;
    }
    std::thread([answer = std::move(answer), allows] { answer(allows); }).detach();
}

bool AddressBook::requestAccessAndWait(double seconds) {
    struct Wait {
        std::mutex m;
        std::condition_variable cv;
        bool answered = false;
        bool granted = false;
    };
    // Shared with the callback, because an answer can come after the time-out has ended this
    // function; a plain local would be gone by then.
    auto wait = std::make_shared<Wait>();
    // The time-out counts on the system's clock, so a test's manual clock ends it without
    // a real wait; the answer itself wakes the wait at once. It starts before the prompt
    // shows, so a clock moved once the prompt is seen always reaches it.
    const auto deadline = foundation::Clock::current().now() + foundation::seconds(seconds);
    requestAccess([wait](bool granted) {
        std::lock_guard lock(wait->m);
        wait->answered = true;
        wait->granted = granted;
        wait->cv.notify_all();
    });
    std::unique_lock lock(wait->m);
    // The 5 ms waits make the loop read the clock again, since moving a manual clock does not
    // notify the condition variable. Testing the flag first covers an answer that came before the
    // wait began.
    while (!wait->answered && foundation::Clock::current().now() < deadline)
        wait->cv.wait_for(lock, std::chrono::milliseconds(5));
    return wait->answered && wait->granted;
}

int AddressBook::openPrompts() {
    auto& s = addressBookState();
    std::lock_guard lock(s.mutex);
    return s.openPrompts;
}

int AddressBook::accessRequests() {
    auto& s = addressBookState();
    std::lock_guard lock(s.mutex);
    return s.requests;
}

bool AddressBook::accessGranted() {
    auto& s = addressBookState();
    std::lock_guard lock(s.mutex);
    return s.granted;
}

std::vector<AddressBookPerson> AddressBook::allPeople() {
    // Read before taking the book's lock, so the two locks are never held together.
    const bool permissionModel = ui::Device::systemVersionNumber() >= 6;
    auto& s = addressBookState();
    std::lock_guard lock(s.mutex);
    return s.granted || !permissionModel ? s.people : std::vector<AddressBookPerson>{};
}

int AddressBook::addPerson(AddressBookPerson person) {
    auto& s = addressBookState();
    std::lock_guard lock(s.mutex);
    person.recordId = s.nextRecordId++;
    s.people.push_back(std::move(person));
    return s.people.back().recordId;
}

bool AddressBook::updatePerson(const AddressBookPerson& person) {
    auto& s = addressBookState();
    std::lock_guard lock(s.mutex);
    for (auto& p : s.people) {
        if (p.recordId != person.recordId) continue;
        p = person;
        return true;
    }
    return false;
}

std::vector<AddressBookPerson> AddressBook::storedPeople() {
    auto& s = addressBookState();
    std::lock_guard lock(s.mutex);
    return s.people;
}

} // namespace device
