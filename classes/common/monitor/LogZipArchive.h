#pragma once
// Zips a folder with minizip (deflate over zlib). Entries are named by their path relative to
// the folder, so the archive holds the log files under their own names.
#include <string>

class LogZipArchive {
public:
    // Creates (or replaces) the archive with every regular file under the folder.
    static bool zipFolder(const std::string& folder, const std::string& archivePath);
};
