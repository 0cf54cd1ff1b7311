#pragma once
// Helpers of the monitor tests: the log folder's files, waiting for background reports, and a
// reader of zip archives.
#include <map>
#include <string>
#include <vector>

namespace monitortest {

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
// Names of the regular files directly in the folder, sorted.
std::vector<std::string> fileNames(const std::string& folder);
// The one file of the log folder whose name holds "_<TypeName>_", or "" when there is none.
std::string logFileOf(const std::string& typeName);
// Waits until every background job has run and the log store has written what it was given.
void waitForReports();
// Entry name -> content of a zip archive given as bytes.
std::map<std::string, std::string> unzip(const std::string& archiveBytes);
// Waits for background jobs, then drops the monitor centre (run after every test).
void resetMonitor();

} // namespace monitortest
