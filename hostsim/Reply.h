#pragma once
// What a scripted route answers: a status, headers and a body, or one of the faults a real
// host shows (empty or non-JSON bodies, the servlet error page, a slow or dropped connection).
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

    static Reply json(const nlohmann::json& j);
    static Reply text(int status, std::string body, HeaderList headers = {});
    static Reply bytes(std::string data, std::string contentType = "application/octet-stream");
    static Reply empty();                   // 200 with no body
    static Reply nonJson();                 // 200 with a body no JSON parser accepts
    static Reply errorPage();               // 200 HTML page titled "error.jsp"
    static Reply status(int code);          // that status, no body
    static Reply closeWithoutReply();       // connection closed before any byte is answered
    static Reply redirect(int status, std::string location);

    Reply withDelay(double seconds) const;
    Reply withHeader(std::string name, std::string value) const;
};

} // namespace hostsim
