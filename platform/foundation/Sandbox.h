#pragma once
// The application's sandbox on disk: Documents, Library/Caches, Library/Preferences and tmp
// under one root chosen at start (the program's --home, a fresh folder per test). Folders are
// created when first asked for. The keychain lives outside the root, so a reinstall keeps it.
#include <filesystem>
#include <functional>
#include <string>

namespace foundation {

class Sandbox {
public:
    static void setRoot(const std::filesystem::path& root);
    // The root in force; without setRoot(), a "lanyu-home" folder under the system temp dir.
    static std::filesystem::path root();
    static std::filesystem::path documents();
    static std::filesystem::path caches();      // Library/Caches
    static std::filesystem::path preferences(); // Library/Preferences
    static std::filesystem::path library();
    static std::filesystem::path tmp();

    // Deletes everything under the root (the keychain file is elsewhere and stays), then
    // restarts, as removing and installing the application again would.
    static void simulateReinstall();
    // Drops every in-memory state that joined with onRestart(), so it is re-read from disk.
    static void simulateRestart();
    // Registers a reset callback run by simulateRestart() (and by a reinstall).
    static void onRestart(std::function<void()> fn);
};

} // namespace foundation
