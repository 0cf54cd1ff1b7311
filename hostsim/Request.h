#pragma once
// One HTTP request as the fake host received it, already decoded for assertions in tests.
#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim {

struct CaseInsensitiveLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// Header names compare without case; repeated headers are joined with ", ".
using HeaderMap = std::map<std::string, std::string, CaseInsensitiveLess>;

struct Part {
    std::string name;
    std::string filename;
    std::string contentType;
    std::string bytes;
};

struct Request {
    std::string method;                        // "GET", "POST", ...
    std::string path;                          // decoded, always starting with "/"
    std::map<std::string, std::string> query;  // first value wins when a key repeats
    std::map<std::string, std::string> form;   // url-encoded body, or the query for GET/HEAD
    std::vector<Part> parts;                   // multipart/form-data parts, by name
    HeaderMap headers;
    std::string body;                          // raw body (empty for multipart uploads)
    std::chrono::system_clock::time_point received; // real time, whatever clock a test installed

    // Empty when absent.
    std::string header(std::string_view name) const;
    std::string field(const std::string& name) const;
    const Part* part(std::string_view name) const;
};

} // namespace hostsim
