#pragma once
// The phone's address book, as tests and the program's sample data set it: its people with
// their names, labelled numbers, mail and web addresses and other fields, and what the user
// answers when the program asks for access. The answer to an access request arrives on another
// thread, as on a phone; people are only handed out once access was granted, except on a system
// before version 6 (the device's setting), whose book has no permission and hands out everybody
// without being asked. Every person has
// a record id, given by the book when the person is added; the person screens write the book.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace device {

// The book's labels of numbers, mail, web and postal addresses.
inline constexpr const char* kLabelMain = "main";
inline constexpr const char* kLabelMobile = "mobile";
inline constexpr const char* kLabelWork = "work";
inline constexpr const char* kLabelHome = "home";
inline constexpr const char* kLabelWorkFax = "work fax";
inline constexpr const char* kLabelHomeFax = "home fax";

struct LabeledValue {
    std::string value;
    std::string label;
    LabeledValue(std::string v = {}, std::string l = kLabelMain) : value(std::move(v)), label(std::move(l)) {}
    LabeledValue(const char* v) : value(v), label(kLabelMain) {}
    bool operator==(const LabeledValue&) const = default;
};

// A postal address: the keys "street", "city", "state", "zip", "country", "countryCode".
struct LabeledAddress {
    std::map<std::string, std::string> fields;
    std::string label = kLabelWork;
    bool operator==(const LabeledAddress&) const = default;
};

struct AddressBookPerson {
    AddressBookPerson(std::string first = {}, std::string middle = {}, std::string last = {},
                      std::vector<LabeledValue> phoneList = {})
        : firstName(std::move(first)), middleName(std::move(middle)), lastName(std::move(last)),
          phones(std::move(phoneList)) {}

    std::string firstName, middleName, lastName;
    std::vector<LabeledValue> phones; // as written in the address book
    int recordId = 0;                 // 0 until the book holds the person
    std::string nickname, organization, jobTitle, note;
    std::optional<std::string> birthday; // a date, "yyyy-MM-dd"
    std::vector<LabeledValue> emails, urls;
    std::vector<LabeledAddress> addresses;
    std::vector<std::uint8_t> imageData; // PNG
};

class AddressBook {
public:
    // Replaces the people; each gets the next record id.
    static void setPeople(std::vector<AddressBookPerson> people);
    // The answer to the next access request (default: the user allows).
    static void setUserAllows(bool allows);
    // Withholds the answer, as a prompt left open would (tests of the reader's time-out).
    static void setAnswerWithheld(bool withheld);
    static void reset();

    // Asks for access; `answer` runs on a background thread with the user's answer.
    static void requestAccess(std::function<void(bool granted)> answer);
    // Asks for access and waits up to `seconds` for the answer: whether access was granted.
    static bool requestAccessAndWait(double seconds);
    static bool accessGranted();
    // The access prompts shown and left unanswered (the answer withheld): what a person sees
    // on the screen while the program waits for them.
    static int openPrompts();
    // The access requests made since the last reset, answered or not: the prompts shown.
    static int accessRequests();
    // Every person, in the book's order; none without access on a system of version 6 or later.
    static std::vector<AddressBookPerson> allPeople();

    // Writing, as the person screens do: a new person gets the next record id (returned); a
    // person already in the book replaces its record (false when the id is not in the book).
    static int addPerson(AddressBookPerson person);
    static bool updatePerson(const AddressBookPerson& person);
    // Every person whatever the access, for tests and the program to look at.
    static std::vector<AddressBookPerson> storedPeople();
};

} // namespace device
