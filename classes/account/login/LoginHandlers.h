#pragma once
// The two completion handlers of every login request: exactly one runs, on the main thread.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

using LoginSuccessHandler = std::function<void(const nlohmann::json& reply)>;
using LoginErrorHandler = std::function<void(const std::string& message)>;
