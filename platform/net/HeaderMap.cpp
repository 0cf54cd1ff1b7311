#include "platform/net/HeaderMap.h"

#include <algorithm>

namespace net {

namespace {
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string trimField(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return std::string(s.substr(b, e - b));
}
} // namespace

bool HeaderMap::sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

HeaderMap::HeaderMap(std::initializer_list<Field> fields) {
    for (const auto& [n, v] : fields) set(n, v);
}

const std::string* HeaderMap::find(std::string_view name) const {
    for (const auto& f : fields_)
        if (sameName(f.first, name)) return &f.second;
    return nullptr;
}

void HeaderMap::set(std::string_view name, std::string value) {
    for (auto& f : fields_)
        if (sameName(f.first, name)) {
            f.second = std::move(value);
            return;
        }
    fields_.emplace_back(std::string(name), std::move(value));
}

void HeaderMap::add(std::string_view name, std::string_view value) {
    for (auto& f : fields_)
        if (sameName(f.first, name)) {
            f.second.append(", ").append(value);
            return;
        }
    fields_.emplace_back(std::string(name), std::string(value));
}

void HeaderMap::remove(std::string_view name) {
    std::erase_if(fields_, [&](const Field& f) { return sameName(f.first, name); });
}

void HeaderMap::addLine(std::string_view line) {
    if (line.empty()) return;
    if (line[0] == ' ' || line[0] == '\t') { // folded continuation of the previous field
        if (!fields_.empty()) fields_.back().second += " " + trimField(line);
        return;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return;
    add(trimField(line.substr(0, colon)), trimField(line.substr(colon + 1)));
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
