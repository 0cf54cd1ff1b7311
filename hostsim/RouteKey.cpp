/*
 * Splits a route key into a path and pairs, and tests requests against them.
 */
#include "hostsim/RouteKey.h"

#include <algorithm>

#include "hostsim/FormCodec.h"

namespace hostsim {

RouteKey::RouteKey(std::string_view key) {
    size_t q = key.find('?');
    // Without a "?", q is npos and this takes the whole key.
    path_ = std::string(key.substr(0, q));
    if (path_.empty() || path_.front() != '/') path_.insert(path_.begin(), '/');
    if (q != std::string_view::npos) pairs_ = formcodec::parsePairs(key.substr(q + 1));
    // Sorted so that operator== ignores the order written: "/a?x=1&y=2" equals "/a?y=2&x=1".
    std::sort(pairs_.begin(), pairs_.end());
}

bool RouteKey::matches(const std::string& path, const std::map<std::string, std::string>& query,
                       const std::map<std::string, std::string>& form) const {
    if (path != path_) return false;
    return std::all_of(pairs_.begin(), pairs_.end(), [&](const auto& pair) {
        // A name present in the query decides alone; the form is not asked even when the values
        // differ.
        if (auto it = query.find(pair.first); it != query.end()) return it->second == pair.second;
        auto it = form.find(pair.first);
        return it != form.end() && it->second == pair.second;
    });
}

bool RouteKey::operator==(const RouteKey& other) const {
    return path_ == other.path_ && pairs_ == other.pairs_;
}

} // namespace hostsim
