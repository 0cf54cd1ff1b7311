#include "classes/common/BoundedFolder.h"

#include <algorithm>

#include "platform/foundation/Clock.h"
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
    latest_ = Time::min();
    listed_ = std::move(dir);
    *loaded_ = true;
    // A time far after now was not set by a use seen yet: an older version dated every use from
    // the file clock's epoch, in 2174. Such files are older than any use from now on; they keep
    // their order among themselves, after the files whose time cannot be read at all (past
    // 2262), which count as the oldest. A day's margin keeps the steps that order uses within one
    // tick of the clock, and a clock set back a little, as they are.
    const Time ahead = nowLocked() + std::chrono::hours(24);
    std::set<std::pair<Time, std::string>> later;
    for (fs::directory_iterator it(listed_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        const std::uintmax_t size = it->file_size(fileEc);
        if (fileEc) continue;
        std::string name = it->path().filename().string();
        Time used = it->last_write_time(fileEc);
        if (fileEc) used = Time::min();
        else if (used > ahead) {
            later.emplace(used, name);
            used = Time::min();
        } else latest_ = std::max(latest_, used);
        total_ += size;
        entries_.emplace(std::move(name), Entry{size, used});
    }
    Time early = Time::min();
    for (const auto& [time, name] : later) entries_[name].used = ++early;
    for (const auto& [name, e] : entries_) order_.emplace(e.used, name);
    if (trim) trimLocked(removed);
}

BoundedFolder::Time BoundedFolder::nowLocked() const {
    return std::chrono::time_point_cast<Time::duration>(Time::clock::from_sys(foundation::Clock::current().wallNow()));
}

void BoundedFolder::touchLocked(const std::string& name, Entry& e) {
    // Never earlier than the last time set, so that two uses within the clock's step still
    // come in their order.
    const Time now = nowLocked();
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

bool BoundedFolder::removeLocked(const std::string& name) {
    std::error_code ec;
    fs::remove(listed_ / name, ec);
    // A file the disk keeps stays counted, and is tried again at the next trim.
    if (ec) return false;
    eraseLocked(name);
    return true;
}

void BoundedFolder::trimLocked(std::vector<std::string>& removed) {
    for (auto it = order_.begin(); it != order_.end() && (total_ > bounds_.bytes || entries_.size() > bounds_.files);) {
        const std::string name = it++->second;
        if (removeLocked(name)) removed.push_back(name);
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
    if (!fits(size) && removeLocked(name)) removed.push_back(name);
    // The newest, within the bound alone, goes only when older files the disk keeps still hold
    // the folder beyond its bounds.
    trimLocked(removed);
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
    removeLocked(name);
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
