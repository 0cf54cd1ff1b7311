#pragma once
// A route of the sample host called directly, as the server would: a request of form fields,
// its JSON reply.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "hostsim/Reply.h"
#include "hostsim/Request.h"

namespace hostsim {

inline Request formOf(std::map<std::string, std::string> form) {
    Request r;
    r.form = std::move(form);
    return r;
}

inline nlohmann::json replyOf(const Reply& reply) { return nlohmann::json::parse(reply.body); }

} // namespace hostsim
