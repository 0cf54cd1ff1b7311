#pragma once
// One supported interface language: its own display name, the name of its resource folder
// (also the stored choice) and the code the hosts expect as "lang".
#include <string>

struct Language {
    std::string LanguageName;
    std::string forSISName;
    std::string forURLName;

    bool operator==(const Language&) const = default;
};
