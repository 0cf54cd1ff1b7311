#include "platform/device/AddressBook.h"

#include <mutex>
#include <thread>

namespace device {
namespace {
struct AddressBookState {
    std::mutex mutex;
    std::vector<AddressBookPerson> people;
    bool userAllows = true;
    bool withheld = false;
    bool granted = false;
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
    s.granted = false;
}

void AddressBook::requestAccess(std::function<void(bool)> answer) {
    bool allows = false;
    {
        auto& s = addressBookState();
        std::lock_guard lock(s.mutex);
        if (s.withheld) return;
        allows = s.userAllows;
        s.granted = allows;
    }
    std::thread([answer = std::move(answer), allows] { answer(allows); }).detach();
}

bool AddressBook::accessGranted() {
    auto& s = addressBookState();
    std::lock_guard lock(s.mutex);
    return s.granted;
}

std::vector<AddressBookPerson> AddressBook::allPeople() {
    auto& s = addressBookState();
    std::lock_guard lock(s.mutex);
    return s.granted ? s.people : std::vector<AddressBookPerson>{};
}

} // namespace device
