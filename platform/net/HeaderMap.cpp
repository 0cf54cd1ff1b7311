/*
 * Keeps header fields in a vector in the order their names first came, matching names without
 * regard to ASCII case. Reads go through placeOf and additions through placeFor; past
 * kLookedAlongMost fields, both rely on the places_ index, which must then cover every field at
 * its current position. Raw header lines enter through addLine, which remembers the last field
 * written so that a folded line can continue it.
 */
#include "platform/net/HeaderMap.h"

#include <algorithm>

namespace net {

namespace {
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view trimField(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return s.substr(b, e - b);
}
} // namespace

bool HeaderMap::sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

// Goes through set, so of repeated names the last value wins.
HeaderMap::HeaderMap(std::initializer_list<Field> fields) {
    for (const auto& [n, v] : fields) set(n, v);
}

// Folds case as sameName does, so scan and index agree on which names are equal.
bool HeaderMap::CaseLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lower(x) < lower(y); });
}

std::optional<std::size_t> HeaderMap::placeOf(std::string_view name) const {
    if (places_.empty()) {
        for (std::size_t at = 0; at < fields_.size(); ++at)
            if (sameName(fields_[at].first, name)) return at;
        return std::nullopt;
    }
    const auto it = places_.find(name);
    if (it == places_.end()) return std::nullopt;
    return it->second;
}

// Gives the field's position and whether it was added. An existing field keeps its old value, so
// the caller decides whether to replace or join.
std::pair<std::size_t, bool> HeaderMap::placeFor(std::string_view name, std::string_view value) {
    if (const auto at = placeOf(name)) return {*at, false};
    const std::size_t at = fields_.size();
    if (fields_.empty()) fields_.reserve(8); // a request's or a reply's usual few, without regrowing
    // Made in place: a reply's fields are read one by one, each a new one.
    fields_.emplace_back(std::piecewise_construct, std::forward_as_tuple(name), std::forward_as_tuple(value));
    if (!places_.empty()) {
        places_.emplace(name, at);
    } else if (fields_.size() > kLookedAlongMost) {
        for (std::size_t i = 0; i < fields_.size(); ++i) places_.emplace(fields_[i].first, i);
    }
    return {at, true};
}

// The pointer goes into the vector: adding or removing a field can invalidate it.
const std::string* HeaderMap::find(std::string_view name) const {
    const auto at = placeOf(name);
    return at ? &fields_[*at].second : nullptr;
}

void HeaderMap::set(std::string_view name, std::string value) { fields_[placeFor(name).first].second = std::move(value); }

// Repeats join under the first spelling: "A: 1" then "a: 2" leaves "A" with "1, 2".
std::size_t HeaderMap::append(std::string_view name, std::string_view value) {
    const auto [at, added] = placeFor(name, value);
    if (!added) fields_[at].second.append(", ").append(value);
    return at;
}

void HeaderMap::add(std::string_view name, std::string_view value) { append(name, value); }

void HeaderMap::remove(std::string_view name) {
    const auto found = placeOf(name);
    if (!found) return;
    const std::size_t at = *found;
    // The index entry goes first, while the field still holds the name to look up.
    places_.erase(fields_[at].first);
    fields_.erase(fields_.begin() + static_cast<std::ptrdiff_t>(at));
    // Later fields moved down by one: after removing position 2, the field at 3 is at 2.
    for (auto& [key, place] : places_)
        if (place > at) --place;
    // With its field gone, a following folded line is dropped instead of joining a neighbour.
    if (lastLine_ && *lastLine_ == at) lastLine_.reset();
    else if (lastLine_ && *lastLine_ > at) --*lastLine_;
}

void HeaderMap::addLine(std::string_view line) {
    if (line.empty()) return;
    if (line[0] == ' ' || line[0] == '\t') { // folded continuation of the line before
        if (lastLine_) fields_[*lastLine_].second.append(" ").append(trimField(line));
        return;
    }
    const auto colon = line.find(':');
    // A status line or the blank line ending the headers has no colon; it's skipped and lastLine_
    // stays as it was.
    if (colon == std::string_view::npos) return;
    lastLine_ = append(trimField(line.substr(0, colon)), trimField(line.substr(colon + 1)));
}

bool HeaderMap::has(std::string_view name) const { return find(name) != nullptr; }

std::string HeaderMap::value(std::string_view name) const {
    const std::string* v = find(name);
    return v ? *v : std::string();
}

nlohmann::json HeaderMap::toJson() const {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [n, v] : fields_) j[n] = v;
    return j;
}

} // namespace net
