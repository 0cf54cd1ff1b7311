/*
 * Answers lookups from two JSON objects, the overrides first and then the bundle's file, which is
 * read at the first lookup no override answers. One mutex guards both objects. Each change moves a
 * generation counter, by which the per-thread copies of the cipher texts notice that they must be
 * read again.
 */
#include "classes/common/DeploymentConfig.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>

#include "classes/common/ProcessState.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Values.h"

namespace {
std::mutex gDeploymentConfigMutex;
// Set even when the file is missing or unreadable, so loading is not tried again until dropValues
// clears it.
bool gLoaded = false;
nlohmann::json gFile = nlohmann::json::object();
nlohmann::json gOverrides = nlohmann::json::object();
// Moves on every change of the values, so copies made before know they are stale.
std::atomic<std::uint64_t> gGeneration{1};
// Values and a few dictionaries of them.
constexpr int kMaxDeploymentDepth = 32;

nlohmann::json loadFile() {
    auto bundle = foundation::Bundle::main();
    if (!bundle) return nlohmann::json::object();
    std::string path = bundle->pathForResource("config/deployment", "json");
    if (path.empty()) path = bundle->pathForResource("deployment", "json");
    if (path.empty()) return nlohmann::json::object();
    auto text = foundation::AtomicFile::read(path);
    // A missing file, a parse failure and a top level that is no object all end as an empty
    // object, so lookups need no separate error case.
    auto parsed = text ? foundation::values::parseBounded(*text, kMaxDeploymentDepth) : std::nullopt;
    return parsed && parsed->is_object() ? std::move(*parsed) : nlohmann::json::object();
}

// Back to a fresh process's values: no override, the file read again at the next value.
void dropValues() {
    std::lock_guard lock(gDeploymentConfigMutex);
    gOverrides = nlohmann::json::object();
    gFile = nlohmann::json::object();
    gLoaded = false;
    // Counted up while the lock is held, after the values have changed: a thread that sees the new
    // number and reads again finds the new state.
    gGeneration.fetch_add(1, std::memory_order_release);
}

// Enrolled while the namespace's variables are initialised; the comma expression only gives the
// constant a value to hold.
const bool gEnrolled = (ProcessState::enroll(typeid(DeploymentConfig), dropValues), true);
} // namespace

nlohmann::json DeploymentConfig::value(const std::string& key) {
    std::lock_guard lock(gDeploymentConfigMutex);
    // An override set to null still counts as found and hides the file's value.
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
    std::lock_guard lock(gDeploymentConfigMutex);
    gOverrides[key] = std::move(v);
    gGeneration.fetch_add(1, std::memory_order_release);
}

const DeploymentConfig::CipherTexts& DeploymentConfig::cipherTexts() {
    thread_local CipherTexts texts;
    thread_local std::uint64_t seen = 0;
    // Read before the texts: if a change slips in while they are being fetched, seen keeps the
    // older number and the next call fetches them again. The counter starts at 1 and seen at 0, so
    // a thread's first call loads. No lock is held here, because text() takes the mutex itself and
    // it is not recursive.
    const std::uint64_t now = gGeneration.load(std::memory_order_acquire);
    if (seen != now) {
        texts = {text(kFieldKey), text(kMessageKey), text(kInitVector)};
        seen = now;
    }
    // The reference is to this thread's own copy, whose contents a later call may replace after a
    // change.
    return texts;
}

std::string DeploymentConfig::cipherValueProblem(const std::string& key, const nlohmann::json& value) {
    static const std::pair<const char*, std::size_t> kLengths[] = {
        {kFieldKey, 24}, {kMessageKey, 24}, {kInitVector, 8}, {kAesKeyWord, 8}};
    for (const auto& [name, length] : kLengths) {
        if (key != name) continue;
        const std::string wanted = "a text of " + std::to_string(length) + " characters";
        if (!value.is_string()) return "\"" + key + "\" must be " + wanted + ", not " + value.type_name();
        const auto& text = value.get_ref<const std::string&>();
        if (text.size() != length)
            return "\"" + key + "\" must be " + wanted + ", not " + std::to_string(text.size());
        return {};
    }
    return {};
}
