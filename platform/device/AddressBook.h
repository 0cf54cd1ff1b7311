#pragma once
// The phone's address book, as tests and the program's sample data set it: its people with
// their names and phone numbers, and what the user answers when the program asks for access.
// The answer to an access request arrives on another thread, as on a phone; people are only
// handed out once access was granted.
#include <functional>
#include <string>
#include <vector>

namespace device {

struct AddressBookPerson {
    std::string firstName, middleName, lastName;
    std::vector<std::string> phones; // as written in the address book
};

class AddressBook {
public:
    static void setPeople(std::vector<AddressBookPerson> people);
    // The answer to the next access request (default: the user allows).
    static void setUserAllows(bool allows);
    // Withholds the answer, as a prompt left open would (tests of the reader's time-out).
    static void setAnswerWithheld(bool withheld);
    static void reset();

    // Asks for access; `answer` runs on a background thread with the user's answer.
    static void requestAccess(std::function<void(bool granted)> answer);
    static bool accessGranted();
    // Every person, in the book's order; none without access.
    static std::vector<AddressBookPerson> allPeople();
};

} // namespace device
