#pragma once
// Readers of the speech service's reply (a JSON text): the understood sentence, the answer,
// the semantic request's action and parameters, and the error number of an error reply. Each
// gives nothing when the value, or a level above it, is missing or not of its kind.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class VAService {
public:
    static std::optional<nlohmann::json> getResult(const std::string& reply);
    // Nothing when missing or empty.
    static std::optional<std::string> getInput(const std::string& reply);
    static std::optional<std::string> getOutput(const std::string& reply);
    static std::optional<std::string> getAction(const std::string& reply);
    static std::optional<nlohmann::json> getParamDic(const std::string& reply);
    static std::optional<std::string> getLocalQuery(const std::string& reply);
    static std::optional<std::string> getRoundTrip(const std::string& reply);
    // The top-level "errId" (0 when missing).
    static int errorReturn(const std::string& reply);
    // The name without one trailing "市".
    static std::optional<std::string> getClearCityName(const std::optional<std::string>& name);
    // A text member of an object; nothing for any other kind.
    static std::optional<std::string> text(const nlohmann::json& object, const char* key);
};
