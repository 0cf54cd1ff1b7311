/*
 * Streams the regular files under a folder into a new zip, one entry at a time, each stamped with
 * its local modification time. A failed entry or an aborted walk fails the whole archive, and the
 * partial file is then removed.
 */
#include "classes/common/monitor/LogZipArchive.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include <minizip/zip.h>

namespace fs = std::filesystem;

namespace {
zip_fileinfo infoFor(const fs::path& file) {
    zip_fileinfo info{};
    struct stat st {};
    std::time_t t = std::time(nullptr);
    if (::stat(file.c_str(), &st) == 0) t = st.st_mtime;
    std::tm local{};
    localtime_r(&t, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    // minizip takes the full year, while struct tm counts from 1900: 124 becomes 2024. Its month
    // counts from 0 in both, so that is passed unchanged.
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    return info;
}

bool addFile(zipFile zip, const fs::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const zip_fileinfo info = infoFor(file);
    if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 1) != ZIP_OK)
        return false;
    bool ok = true;
    std::vector<char> buf(64 * 1024);
    // The last, short read sets the stream's fail state but still delivers its bytes: 100 KiB
    // arrives as 65536 and then 36864, and the loop ends after writing them.
    while (ok && in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        const auto n = in.gcount();
        if (n > 0) ok = zipWriteInFileInZip(zip, buf.data(), static_cast<unsigned>(n)) == ZIP_OK;
    }
    return zipCloseFileInZip(zip) == ZIP_OK && ok && !in.bad();
}
} // namespace

bool LogZipArchive::zipFolder(const std::string& folder, const std::string& archivePath) {
    std::error_code ec;
    fs::remove(archivePath, ec);
    zipFile zip = zipOpen64(archivePath.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    for (fs::recursive_directory_iterator it(folder, ec), end; ok && !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        ok = addFile(zip, it->path(), it->path().lexically_relative(folder).generic_string());
    }
    // zipClose() stands first so that the handle is released even after a failed entry.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok && !ec;
    if (!ok) fs::remove(archivePath, ec);
    return ok;
}
