#pragma once
// A route key: a path plus pairs that a request must all carry, in its query or, failing that,
// in its form body (services that name what they want in a form field, such as an
// advertisement template, are told apart by it).
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hostsim {

class RouteKey {
public:
    explicit RouteKey(std::string_view key);  // leading "/" optional
    const std::string& path() const { return path_; }
    size_t pairCount() const { return pairs_.size(); }
    bool matches(const std::string& path, const std::map<std::string, std::string>& query,
                 const std::map<std::string, std::string>& form = {}) const;
    bool operator==(const RouteKey& other) const;

private:
    std::string path_;
    std::vector<std::pair<std::string, std::string>> pairs_;  // sorted
};

} // namespace hostsim
