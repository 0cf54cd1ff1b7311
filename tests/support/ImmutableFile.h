#pragma once
// Makes one file impossible to remove or change, even for root, while it lives: the file system's
// immutable flag. Tests run as root, where permissions refuse nothing; a file system without the
// flag leaves held() false, and the test skips what needs it.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

namespace lanyu::testing {

class ImmutableFile {
public:
    explicit ImmutableFile(std::filesystem::path path) : path_(std::move(path)) { held_ = set(true); }
    ~ImmutableFile() { end(); }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;

    bool held() const { return held_; }
    void end() {
        if (held_) set(false);
        held_ = false;
    }

private:
    bool set(bool on) const {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }

    std::filesystem::path path_;
    bool held_ = false;
};

} // namespace lanyu::testing
