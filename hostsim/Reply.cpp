/*
 * Builds scripted answers as plain values, each factory setting only what differs from the
 * struct's defaults. Replies with content go through text(), which settles the Content-Type; those
 * without fill the struct directly and carry none. The two modifiers work on a copy, so a shared
 * Reply stays unchanged and calls can be chained.
 */
#include "hostsim/Reply.h"

#include <strings.h>

#include <nlohmann/json.hpp>

namespace hostsim {

Reply Reply::json(const nlohmann::json& j) {
    // dump() throws when a string in j is not valid UTF-8.
    return text(200, j.dump(), {{"Content-Type", "application/json;charset=UTF-8"}});
}

Reply Reply::text(int status, std::string body, HeaderList headers) {
    Reply r;
    r.statusCode = status;
    r.body = std::move(body);
    r.headers = std::move(headers);
    bool typed = false;
    // Header names ignore case, so a caller's "content-type" counts and no second one is added.
    for (const auto& [k, v] : r.headers)
        if (strcasecmp(k.c_str(), "Content-Type") == 0) typed = true;
    if (!typed) r.headers.emplace_back("Content-Type", "text/plain;charset=UTF-8");
    return r;
}

Reply Reply::bytes(std::string data, std::string contentType) {
    return text(200, std::move(data), {{"Content-Type", std::move(contentType)}});
}

Reply Reply::empty() { return status(200); }

Reply Reply::nonJson() {
    return text(200, "<html><body>Service temporarily unavailable</body></html>",
                {{"Content-Type", "text/html;charset=UTF-8"}});
}

Reply Reply::errorPage() {
    return text(200,
                "<html><head><title>error.jsp</title></head>"
                "<body><h1>System error</h1></body></html>",
                {{"Content-Type", "text/html;charset=UTF-8"}});
}

Reply Reply::status(int code) {
    Reply r;
    r.statusCode = code;
    return r;
}

Reply Reply::closeWithoutReply() {
    Reply r;
    // statusCode keeps its default 200, so only this flag tells the reply from empty().
    r.dropConnection = true;
    return r;
}

Reply Reply::redirect(int status, std::string location) {
    Reply r;
    r.statusCode = status;
    r.headers.emplace_back("Location", std::move(location));
    return r;
}

Reply Reply::endlessBody(std::optional<std::uint64_t> announcedLength, std::string contentType) {
    Reply r = text(200, {}, {{"Content-Type", std::move(contentType)}});
    r.endless = true;
    r.announcedLength = announcedLength;
    return r;
}

Reply Reply::withDelay(double seconds) const {
    Reply r = *this;
    r.delaySeconds = seconds;
    return r;
}

Reply Reply::withHeader(std::string name, std::string value) const {
    Reply r = *this;
    // Appended without a lookup: a name already present gets a second entry, not a new value.
    r.headers.emplace_back(std::move(name), std::move(value));
    return r;
}

} // namespace hostsim
