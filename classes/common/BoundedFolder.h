#pragma once
// A folder of files kept within a bound of bytes and of files: when a file kept takes the
// folder beyond either, the least recently used files go, one by one, the newest last. The
// folder is listed once (per sandbox root, and again after a restart, a clear() or the
// folder's removal) and then followed in memory. Use is recorded in
// each file's modification time, set from the system's clock when the file is kept or used and
// never earlier than the last one set, so the order outlives a restart without a file of its
// own; a file whose time cannot be read, or lies far after now, counts as older than any use
// seen. Every file in the folder counts, whoever wrote it: the folder belongs to one owner, and
// a file the disk refuses to remove counts until it goes. Calls may come from any thread.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class BoundedFolder {
public:
    struct Bounds {
        std::uintmax_t bytes;
        std::size_t files;
    };

    // `folder` is asked for the path at each listing, as the sandbox root may change.
    BoundedFolder(std::function<std::filesystem::path()> folder, Bounds bounds);

    const Bounds& bounds() const { return bounds_; }
    std::filesystem::path folder() const { return folder_(); }
    // Whether a file of that size may be kept at all (one larger than the whole bound may not).
    bool fits(std::uintmax_t size) const { return size <= bounds_.bytes; }

    // The file `name` has just been written in the folder: it counts as the newest, and the
    // least recently used others go while the folder is beyond its bounds. A file larger than
    // the bound goes itself, and so does the newest when files the disk keeps hold the folder
    // beyond its bounds. Returns the names removed.
    std::vector<std::string> kept(const std::string& name);
    // The file was read: it becomes the newest. False when the folder does not hold it.
    bool used(const std::string& name);
    // Removes the file (it stays counted while the disk keeps it).
    void remove(const std::string& name);
    // The names the folder holds, least recently used first. Lists the folder first if needed,
    // and removes what lies beyond the bounds (returned in `removed`, when given).
    std::vector<std::string> names(std::vector<std::string>* removed = nullptr);
    std::uintmax_t bytes();
    // Removes the folder with every file in it.
    // False when something in the folder could not be removed.
    bool clear();

private:
    using Time = std::filesystem::file_time_type;
    struct Entry {
        std::uintmax_t size = 0;
        Time used;
    };

    void loadLocked(std::vector<std::string>& removed, bool trim = true);
    void touchLocked(const std::string& name, Entry& e);
    void eraseLocked(const std::string& name);
    bool removeLocked(const std::string& name);
    Time nowLocked() const;
    void trimLocked(std::vector<std::string>& removed);

    std::function<std::filesystem::path()> folder_;
    Bounds bounds_;
    std::mutex mutex_;
    // What the listing found; dropped at a restart (the flag is shared with the hook, which may
    // outlive this object).
    std::shared_ptr<std::atomic<bool>> loaded_ = std::make_shared<std::atomic<bool>>(false);
    std::filesystem::path listed_;
    std::map<std::string, Entry> entries_;
    std::set<std::pair<Time, std::string>> order_;
    std::uintmax_t total_ = 0;
    Time latest_ = Time::min();
};
