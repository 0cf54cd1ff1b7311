#pragma once
// What every fuzz target of the client needs once before its first input: a device of its own
// (a fresh sandbox and keychain file in a temporary folder) and dummy deployment values, so
// readers that decipher or remember something work as on a phone and touch nothing real.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/foundation/Keychain.h"
#include "platform/foundation/Sandbox.h"

namespace fuzzdevice {

inline const std::filesystem::path& folder() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors
    // registered later would have freed it.
    static const std::filesystem::path* dir = [] {
        std::string templ = (std::filesystem::temp_directory_path() / "lanyu-fuzz-XXXXXX").string();
        if (!::mkdtemp(templ.data())) std::abort();
        auto* d = new std::filesystem::path(templ);
        foundation::Sandbox::setRoot(*d / "home");
        foundation::Keychain::setFilePath(*d / "keychain.json");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder(), ec);
        });
        return d;
    }();
    return *dir;
}

} // namespace fuzzdevice
