#pragma once
// The stores of the remembered login made to refuse writes, each on its own or all at once: the
// preferences (the flags), the cache's map file (the name) and the key store (the password). A
// refused file gets a non-empty directory in its place, so that the rename of a write fails, and
// waits aside to come back as the disk had it; the whole disk refuses through FullDisk, and reads
// still work. release() ends it all, as freed space would; a test then restarts to see what the
// next start reads.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/account/login/RememberedLogin.h"
#include "classes/common/CacheUtil.h"
#include "classes/common/DESEncrytion.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/FullDisk.h"

namespace accounttest {

struct Refusing {
    bool preferences = false, nameStore = false, keyStore = false, wholeDisk = false;
};

class RefusedFile {
public:
    explicit RefusedFile(std::filesystem::path path) : path_(std::move(path)) {
        std::error_code ec;
        had_ = std::filesystem::exists(path_, ec);
        if (had_) std::filesystem::rename(path_, aside(), ec);
        std::filesystem::create_directories(path_ / "held", ec);
    }
    ~RefusedFile() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        if (had_) std::filesystem::rename(aside(), path_, ec);
    }
    RefusedFile(const RefusedFile&) = delete;
    RefusedFile& operator=(const RefusedFile&) = delete;

private:
    std::filesystem::path aside() const { return std::filesystem::path(path_.string() + ".aside"); }
    std::filesystem::path path_;
    bool had_ = false;
};

class RefusedStores {
public:
    explicit RefusedStores(const Refusing& r) {
        // Both keep what they have read in memory: only their writes go to the files held.
        foundation::UserDefaults::standard().synchronize();
        CacheUtil::loadData();
        if (r.preferences)
            files_.push_back(std::make_unique<RefusedFile>(foundation::Sandbox::preferences() / "com.lanyu.client.plist"));
        if (r.nameStore)
            files_.push_back(std::make_unique<RefusedFile>(foundation::Sandbox::documents() / "appDataCache.properties"));
        if (r.keyStore) files_.push_back(std::make_unique<RefusedFile>(foundation::Keychain::filePath()));
        if (r.wholeDisk) disk_.emplace();
    }
    // Whether the whole disk refuses when asked to.
    bool held() const { return !disk_ || disk_->held(); }
    void release() {
        disk_.reset();
        files_.clear();
    }

private:
    std::vector<std::unique_ptr<RefusedFile>> files_;
    std::optional<lanyu::testing::FullDisk> disk_;
};

// The password the key store holds, whether automatic login is on or not.
inline std::string storedPassword() {
    const auto stored = CacheUtil::getValueByKey(RememberedLogin::kUserPwd);
    return stored && !stored->empty() ? DESEncrytion::decryptWithText(*stored).value_or(std::string()) : std::string();
}

} // namespace accounttest
