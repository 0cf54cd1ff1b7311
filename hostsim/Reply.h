#pragma once
// What a scripted route answers: a status, headers and a body, or one of the faults a real
// host shows (empty or non-JSON bodies, the servlet error page, a slow or dropped connection).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace hostsim {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct Reply {
    int statusCode = 200;
    HeaderList headers;
    std::string body;
    double delaySeconds = 0;  // answer held back this long (cut short when the host stops)
    bool dropConnection = false;
    // A body that never ends: filler streamed until the client stops reading or the host
    // stops, announced with this Content-Length when one is given, else sent in chunks. For a
    // client that never stops, the host drops the connection after kEndlessCeiling bytes.
    bool endless = false;
    std::optional<std::uint64_t> announcedLength;
    static constexpr std::uint64_t kEndlessCeiling = std::uint64_t{128} << 20;

    static Reply json(const nlohmann::json& j);
    static Reply text(int status, std::string body, HeaderList headers = {});
    static Reply bytes(std::string data, std::string contentType = "application/octet-stream");
    static Reply empty();                   // 200 with no body
    static Reply nonJson();                 // 200 with a body no JSON parser accepts
    static Reply errorPage();               // 200 HTML page titled "error.jsp"
    static Reply status(int code);          // that status, no body
    static Reply closeWithoutReply();       // connection closed before any byte is answered
    static Reply redirect(int status, std::string location);
    static Reply endlessBody(std::optional<std::uint64_t> announcedLength = std::nullopt,
                             std::string contentType = "application/json;charset=UTF-8");

    Reply withDelay(double seconds) const;
    Reply withHeader(std::string name, std::string value) const;
};

} // namespace hostsim
