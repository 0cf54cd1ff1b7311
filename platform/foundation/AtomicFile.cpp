#include "platform/foundation/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>

namespace foundation {

namespace {
bool writeAll(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A file that cannot be written is told once: a full disk must not flood the log, but what
// could not be kept must not pass unseen either.
void tellNotKeptOnce(const std::filesystem::path& path, int error) {
    static std::mutex mutex;
    static auto* told = new std::set<std::string>; // never destroyed: writes may run at exit
    std::lock_guard lock(mutex);
    if (told->insert(path.string()).second)
        std::cerr << "files: could not keep " << path.string() << ": " << std::strerror(error) << "\n";
}
} // namespace

bool AtomicFile::write(const std::filesystem::path& path, std::string_view data, unsigned mode) {
    // A unique temporary name per write, so that two threads saving one file never share it.
    static std::atomic<unsigned long> counter{0};
    std::filesystem::path tmp = path;
    tmp += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++counter);

    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777);
    if (fd < 0) {
        tellNotKeptOnce(path, errno);
        return false;
    }
    // The rename alone makes a crash leave either the old or the new file. No fsync: these
    // are small files rewritten often, and a flush per write would slow every caller.
    bool ok = ::fchmod(fd, mode & 07777) == 0 && writeAll(fd, data);
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        tellNotKeptOnce(path, error);
    }
    return ok;
}

std::optional<std::string> AtomicFile::read(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(ss).str();
}

} // namespace foundation
