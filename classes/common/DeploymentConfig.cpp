#include "classes/common/DeploymentConfig.h"

#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Values.h"

namespace {
std::mutex gMutex;
bool gLoaded = false;
nlohmann::json gFile = nlohmann::json::object();
nlohmann::json gOverrides = nlohmann::json::object();

nlohmann::json loadFile() {
    auto bundle = foundation::Bundle::main();
    if (!bundle) return nlohmann::json::object();
    std::string path = bundle->pathForResource("config/deployment", "json");
    if (path.empty()) path = bundle->pathForResource("deployment", "json");
    if (path.empty()) return nlohmann::json::object();
    std::ifstream in(path);
    auto parsed = nlohmann::json::parse(in, nullptr, false);
    return parsed.is_object() ? parsed : nlohmann::json::object();
}
} // namespace

nlohmann::json DeploymentConfig::value(const std::string& key) {
    std::lock_guard lock(gMutex);
    if (auto it = gOverrides.find(key); it != gOverrides.end()) return *it;
    if (!gLoaded) {
        gFile = loadFile();
        gLoaded = true;
    }
    if (auto it = gFile.find(key); it != gFile.end()) return *it;
    return nullptr;
}

std::string DeploymentConfig::text(const std::string& key) {
    return foundation::values::stringValue(value(key));
}

void DeploymentConfig::set(const std::string& key, nlohmann::json v) {
    std::lock_guard lock(gMutex);
    gOverrides[key] = std::move(v);
}

void DeploymentConfig::reset() {
    std::lock_guard lock(gMutex);
    gOverrides = nlohmann::json::object();
    gFile = nlohmann::json::object();
    gLoaded = false;
}
