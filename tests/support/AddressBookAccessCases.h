#pragma once
// The systems on either side of the address book's permission, for the screens that read the
// book: before version 6 nobody is asked, so even a traveller who would refuse sees everybody;
// from 6 on the prompt shows once and is allowed.
namespace lanyu::testing {

struct AddressBookAccessCase {
    const char* system;
    bool userAllows;
    int prompts;
};

inline constexpr AddressBookAccessCase kAddressBookAccessCases[] = {{"5.1", false, 0}, {"8.0", true, 1}};

} // namespace lanyu::testing
