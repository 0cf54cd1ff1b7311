/*
 * Finds headers, form fields and multipart parts of a received request by name.
 */
#include "hostsim/Request.h"

#include <algorithm>
#include <cctype>

namespace hostsim {

// The casts keep tolower() defined for bytes above 127, negative where char is signed.
bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

std::string Request::header(std::string_view name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

std::string Request::field(const std::string& name) const {
    auto it = form.find(name);
    return it == form.end() ? std::string() : it->second;
}

const Part* Request::part(std::string_view name) const {
    // When names repeat, the first part wins; the pointer is good only while `parts` is unchanged.
    for (const auto& p : parts)
        if (p.name == name) return &p;
    return nullptr;
}

} // namespace hostsim
