#pragma once
// Writes a whole file or nothing: data goes to a temporary file beside the target, which is
// then renamed over it. Like the platform's atomic write, it does not create missing folders:
// the write then fails and leaves nothing behind. A failed write is logged once per file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

class AtomicFile {
public:
    // `mode` is applied exactly (not through the umask), e.g. 0600 for private files.
    static bool write(const std::filesystem::path& path, std::string_view data,
                      unsigned mode = 0644);
    // The largest file `read` takes. The stored files that may grow large stay within it: a
    // kept reply or picture (whose transfers stop at 32 and 64 MiB), the tagged replies' stores
    // (bounded far below it by their own limit), and an archive of the small-data cache, which
    // is read back through this bound before it is kept, so one that would pass it is never
    // written. Anything larger is damage, not data.
    static constexpr std::size_t kReadLimit = 64u * 1024 * 1024;
    // The whole file, or nothing when it is missing, unreadable or larger than `maxBytes`
    // (logged once per file, so that a damaged file cannot exhaust memory at every start).
    static std::optional<std::string> read(const std::filesystem::path& path, std::size_t maxBytes = kReadLimit);
    // At most the first `maxBytes` of the file.
    static std::optional<std::string> readPrefix(const std::filesystem::path& path, std::size_t maxBytes);
    // Removes the temporary files ("NAME.tmp.PID.N") that a process killed between writing and
    // renaming left behind: every one under `dir` and its folders, or with `ofFile` only those of
    // that file in `dir`. This process's own may still be in flight and stay.
    static void sweepLeftovers(const std::filesystem::path& dir, const std::string& ofFile = {});
};

} // namespace foundation
