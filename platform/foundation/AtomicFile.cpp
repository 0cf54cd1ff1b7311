#include "platform/foundation/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
// The process id of a temporary name "NAME.tmp.PID.N", or nothing for any other name.
std::optional<long> temporaryOwner(const std::string& name) {
    const auto lastDot = name.rfind('.');
    if (lastDot == std::string::npos || lastDot == 0) return std::nullopt;
    const auto pidDot = name.rfind('.', lastDot - 1);
    if (pidDot == std::string::npos || pidDot < 4 || name.compare(pidDot - 4, 4, ".tmp") != 0) return std::nullopt;
    auto digits = [&](std::size_t from, std::size_t to) {
        if (from >= to) return false;
        for (std::size_t i = from; i < to; ++i)
            if (name[i] < '0' || name[i] > '9') return false;
        return true;
    };
    if (!digits(pidDot + 1, lastDot) || !digits(lastDot + 1, name.size()) || lastDot - pidDot > 10)
        return std::nullopt;
    return std::stol(name.substr(pidDot + 1, lastDot - pidDot - 1));
}

void sweepEntry(const std::filesystem::directory_entry& entry, const std::string& ofFile) {
    std::error_code ec;
    if (!entry.is_regular_file(ec)) return;
    const std::string name = entry.path().filename().string();
    if (!ofFile.empty() && name.compare(0, ofFile.size() + 5, ofFile + ".tmp.") != 0) return;
    const auto owner = temporaryOwner(name);
    if (!owner || *owner == static_cast<long>(::getpid())) return;
    std::filesystem::remove(entry.path(), ec);
}
} // namespace

void AtomicFile::sweepLeftovers(const std::filesystem::path& dir, const std::string& ofFile) {
    std::error_code ec;
    if (!ofFile.empty()) {
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) sweepEntry(entry, ofFile);
        return;
    }
    for (auto it = std::filesystem::recursive_directory_iterator(
             dir, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        sweepEntry(*it, ofFile);
}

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

std::optional<std::string> AtomicFile::readPrefix(const std::filesystem::path& path, std::size_t maxBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    // Non-blocking, so that a pipe put in the file's place since that check cannot hang the
    // open; the check on what was opened then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // Room for what the file holds and one byte more, so that its end is seen without growing;
    // a file that grows meanwhile gets more room step by step. Never more than the bound: a
    // small file under a large bound costs its own size, not the bound's.
    constexpr std::size_t kStep = 64 * 1024;
    const auto held = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
    std::string out;
    out.resize(std::min(maxBytes, held + 1));
    std::size_t used = 0;
    while (used < maxBytes) {
        if (used == out.size()) out.resize(used + std::min(maxBytes - used, std::max(kStep, used)));
        const ssize_t n = ::read(fd, out.data() + used, out.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(used);
    return out;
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
