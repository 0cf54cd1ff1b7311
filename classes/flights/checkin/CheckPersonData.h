#pragma once
// The four inputs of a check-in without login, blanks already turned into "", and the keyboard
// code of each form row (flight number, date, name, document number).
#include <string>
#include <vector>

class CheckPersonData {
public:
    std::string airPortNumber; // flight number
    std::string startTime;     // "yyyy-MM-dd"
    std::string passenger;     // name as on the ticket
    std::string certificateNO; // document number

    std::vector<int> getKeyType() const { return {0, 1, 0, 13}; }
};
