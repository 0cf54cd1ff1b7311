#pragma once
// The base of the system's named failures: a name ("LoginException", "JSONException", ...) and
// the reason, which is the text shown to the user.
#include <stdexcept>
#include <string>

class NamedException : public std::runtime_error {
public:
    NamedException(std::string name, const std::string& reason)
        : std::runtime_error(reason), name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    std::string reason() const { return what(); }

private:
    std::string name_;
};
