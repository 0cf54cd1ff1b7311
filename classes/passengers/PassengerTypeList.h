#pragma once
// The country list as the saved-passenger list screen last loaded it (the raw "Countrys"
// entries), shared with the passenger editor. Main thread only.
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

class PassengerTypeList {
public:
    static std::shared_ptr<PassengerTypeList> shareTance();

    // Nothing until the list screen has loaded the countries.
    std::optional<nlohmann::json> countryList;
    // Offered for the document types of each route kind; nothing fills them.
    nlohmann::json cardTypeForGuoNei = nlohmann::json::array();
    nlohmann::json cardTypeForGuoWai = nlohmann::json::array();

    // The country entries, or an empty list.
    nlohmann::json countries() const;
};
