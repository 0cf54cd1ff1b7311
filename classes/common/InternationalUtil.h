#pragma once
// The interface language: the stored choice, the strings bundle every text comes from, the
// code sent to the hosts and the locale of the date pickers.
#include <memory>
#include <string>
#include <vector>

#include "classes/common/Language.h"

namespace foundation {
class Bundle;
}

// The text of `key` in the "International" table of the current language bundle, or
// `defaultText` (the simplified Chinese text) when the table lacks the key or no bundle is
// loaded yet.
std::string localized(const std::string& key, const std::string& defaultText);

class InternationalUtil {
public:
    // The current strings bundle; null until initUserLanguage() or setUserlanguage().
    static std::shared_ptr<foundation::Bundle> bundle();
    static void initUserLanguage();
    // The stored language's ".lproj" folder; makes the first-run choice when none is stored.
    static std::string getFilePath();
    static std::vector<Language> supportLanguages();
    // The stored "userLanguage" value, "" when none is stored yet.
    static std::string userLanguage();
    static std::string userLanguageforHttp();
    // Switches the bundle, stores the choice and posts "changeLanguage"; false when the choice
    // could not be written, so that it holds until the next start only.
    static bool setUserlanguage(const std::string& forSISName);
    static std::string getCurrLocale();

    // Forgets the loaded bundle, as a restarted process has none.
    static void reset();
};
