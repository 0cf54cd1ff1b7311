#pragma once
// One country of the host's country list: its code (what a nationality or an issuing country
// holds), its Chinese name and its English name (what the screens show and index).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/Result.h"

class Country {
public:
    std::optional<std::string> countryCode;
    std::optional<std::string> countryName;
    std::optional<std::string> countryNameEN;

    // From an element of "Countrys".
    static Country getInstanceWithDic(const nlohmann::json& dic);
    static Country getInstanceWithCountryCode(std::optional<std::string> code, std::optional<std::string> name,
                                              std::optional<std::string> nameEN);

    using List = std::vector<Country>;
    // What the country pickers ask of booking, which names it when it starts.
    struct BookingSources {
        // Booking's country lookup (its cache, else the host); answers on the main thread.
        std::function<void(std::function<void(Result<List>)>)> getCountry;
        // Keeps a loaded list as the booking state's nationalities.
        std::function<void(const List&)> setNationalityList;
    };
    static void setBookingSources(BookingSources sources);
    static BookingSources bookingSources();
};
