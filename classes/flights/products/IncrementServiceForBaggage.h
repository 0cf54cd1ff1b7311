#pragma once
// One row of the extra-baggage picker: a weight with its fee, or the leading row that stands
// for buying nothing.
#include <optional>
#include <string>
#include <vector>

class IncrementServiceForBaggage {
public:
    std::string weight;
    std::string name;  // the row's title in the picker
    float price = 0;
    std::string title; // what the row shows once chosen
    bool isToSelect = false;

    // The picker rows of a baggage offer's `addInfo` (a JSON array of choices): the buy-nothing
    // row, then one per choice; text that is no array adds no rows. Nothing without a text.
    static std::vector<IncrementServiceForBaggage> getIncrementServiceForBaggage(const std::optional<std::string>& addInfo);
};
