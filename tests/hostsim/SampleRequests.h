#pragma once
// A request to a sample route as the client sends it (its fields in the form), and the JSON
// its reply carries.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "hostsim/Reply.h"
#include "hostsim/Request.h"

namespace hostsim::test {

inline Request sampleForm(std::map<std::string, std::string> form) {
    Request r;
    r.form = std::move(form);
    return r;
}

inline nlohmann::json sampleReply(const Reply& reply) { return nlohmann::json::parse(reply.body); }

} // namespace hostsim::test
