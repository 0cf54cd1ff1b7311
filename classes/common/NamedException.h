#pragma once
// The base of the system's named failures: a name ("LoginException", "JSONException", ...),
// the reason, which is the text shown to the user, and an optional user-information map with
// further facts for whoever handles the failure (never shown).
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

class NamedException : public std::runtime_error {
public:
    NamedException(std::string name, const std::string& reason, nlohmann::json userInfo = nullptr)
        : std::runtime_error(reason), name_(std::move(name)),
          userInfo_(userInfo.is_null() ? nullptr : std::make_shared<const nlohmann::json>(std::move(userInfo))) {}
    const std::string& name() const { return name_; }
    std::string reason() const { return what(); }
    // Null when the failure carries none.
    const nlohmann::json& userInfo() const {
        static const nlohmann::json none;
        return userInfo_ ? *userInfo_ : none;
    }

private:
    std::string name_;
    // Shared, so copying an exception (as throwing does) cannot fail on the map.
    std::shared_ptr<const nlohmann::json> userInfo_;
};
