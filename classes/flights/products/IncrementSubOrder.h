#pragma once
// The sub-order of a paid order as its list reply gives it: the totals and names copied from
// the reply (only texts that are not empty, numbers written out) and the product lines by
// group (a passenger on a leg), the groups in the order the reply wrote them.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/flights/products/IncrementServiceForList.h"

struct IncrementSubOrder {
    using Group = std::pair<std::string, std::vector<IncrementServiceForList>>;

    nlohmann::json fields = nlohmann::json::object();
    std::vector<Group> maps;

    // A copied field ("" when the reply left it out).
    std::string text(const char* key) const;
};
