#pragma once
// A name list item sorted by its pinyin initials (passenger and special-fare city lists).
#include <string>

class ChineseString {
public:
    std::string name;          // the text shown
    std::string pinYin;        // upper-case initials, one per character: sort key and section
    std::string nameAndPinYin; // name followed by its initials, for searching
    std::string endPinYin;     // carried through the sort and read back afterwards
};
