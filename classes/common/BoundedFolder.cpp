#include "classes/common/BoundedFolder.h"

#include <algorithm>

#include "platform/foundation/Sandbox.h"

namespace fs = std::filesystem;

BoundedFolder::BoundedFolder(std::function<fs::path()> folder, Bounds bounds)
    : folder_(std::move(folder)), bounds_(bounds) {
    bounds_.files = std::max<std::size_t>(1, bounds_.files);
    foundation::Sandbox::onRestart([loaded = loaded_] { *loaded = false; });
}

void BoundedFolder::loadLocked(std::vector<std::string>& removed, bool trim) {
    fs::path dir = folder_();
    std::error_code ec;
    // The folder removed whole (a cache clearing) or another root: listed afresh.
    if (*loaded_ && dir.native() == listed_.native() && fs::is_directory(dir, ec)) return;
    entries_.clear();
    order_.clear();
    total_ = 0;
    latest_ = Time{};
    listed_ = std::move(dir);
    *loaded_ = true;
    for (fs::directory_iterator it(listed_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        Entry e{it->file_size(fileEc), it->last_write_time(fileEc)};
        if (fileEc) continue;
        std::string name = it->path().filename().string();
        latest_ = std::max(latest_, e.used);
        total_ += e.size;
        order_.emplace(e.used, name);
        entries_.emplace(std::move(name), e);
    }
    if (trim) trimLocked(removed);
}

void BoundedFolder::touchLocked(const std::string& name, Entry& e) {
    // Never earlier than the last time set, so that two uses within the clock's step still
    // come in their order.
    const Time now = Time::clock::now();
    const Time t = now > latest_ ? now : latest_ + Time::duration(1);
    std::error_code ec;
    fs::last_write_time(listed_ / name, t, ec);
    order_.erase({e.used, name});
    e.used = t;
    latest_ = t;
    order_.emplace(t, name);
}

void BoundedFolder::eraseLocked(const std::string& name) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return;
    order_.erase({it->second.used, name});
    total_ -= it->second.size;
    entries_.erase(it);
}

void BoundedFolder::trimLocked(std::vector<std::string>& removed) {
    while (!order_.empty() && (total_ > bounds_.bytes || entries_.size() > bounds_.files)) {
        const std::string oldest = order_.begin()->second;
        std::error_code ec;
        fs::remove(listed_ / oldest, ec);
        eraseLocked(oldest);
        removed.push_back(oldest);
    }
}

std::vector<std::string> BoundedFolder::kept(const std::string& name) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> removed;
    // Trimmed only once the file is the newest: a file just written may carry a time the
    // system's coarser file clock gave, earlier than the last one set here.
    loadLocked(removed, false);
    eraseLocked(name);
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(listed_ / name, ec);
    if (ec) return removed;
    Entry& e = entries_[name];
    e.size = size;
    total_ += size;
    order_.emplace(e.used, name);
    touchLocked(name, e);
    if (!fits(size)) {
        fs::remove(listed_ / name, ec);
        eraseLocked(name);
        removed.push_back(name);
    }
    trimLocked(removed); // the newest, within the bound alone, is never reached
    return removed;
}

bool BoundedFolder::used(const std::string& name) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> removed;
    loadLocked(removed);
    auto it = entries_.find(name);
    if (it == entries_.end()) return false;
    std::error_code ec;
    if (!fs::is_regular_file(listed_ / name, ec)) {
        eraseLocked(name);
        return false;
    }
    touchLocked(name, it->second);
    return true;
}

void BoundedFolder::remove(const std::string& name) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> removed;
    loadLocked(removed);
    std::error_code ec;
    fs::remove(listed_ / name, ec);
    eraseLocked(name);
}

std::vector<std::string> BoundedFolder::names(std::vector<std::string>* removed) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> gone;
    loadLocked(gone);
    if (removed) *removed = std::move(gone);
    std::vector<std::string> out;
    out.reserve(order_.size());
    for (const auto& [time, name] : order_) out.push_back(name);
    return out;
}

std::uintmax_t BoundedFolder::bytes() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> removed;
    loadLocked(removed);
    return total_;
}

bool BoundedFolder::clear() {
    std::lock_guard lock(mutex_);
    std::error_code ec;
    fs::remove_all(folder_(), ec);
    *loaded_ = false;
    return !ec;
}
