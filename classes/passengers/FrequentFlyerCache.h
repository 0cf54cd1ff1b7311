#pragma once
// Booking's copy of the signed-in user's saved passengers on the device: one archive file per
// user in the documents folder ("<userId>frequentFlyerCache.txt"), read whole and written whole
// by every operation; the instance holds only which files refused a write. The file holds
// document numbers and birth dates, so it is readable by its owner only, and it is named only
// from a user id made of letters, digits, "_" and "-": any other id (or nobody signed in) reads
// an empty list and writes nothing.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "classes/passengers/FrequentFlyer.h"

class FrequentFlyerCache {
public:
    static std::shared_ptr<FrequentFlyerCache> getInstance();

    std::filesystem::path getFullPath(const std::string& fileName) const;
    // The current user's file; nothing when the user id cannot name a file.
    std::optional<std::filesystem::path> cacheFile() const;

    // A new list; empty when there is no file or it is not a readable archive.
    std::vector<FrequentFlyer> readData() const;
    // The file's list as it stands, or nothing when it cannot be read or has refused a write
    // in this run: such a file lacks something it was given, and the caller lists from
    // elsewhere.
    std::optional<std::vector<FrequentFlyer>> readKept() const;
    // Whether the current user's file refused a write in this run (since a whole list was
    // last written to it).
    bool refusedWrite() const;
    // Each write answers false when the file could not be written (or nobody can name one),
    // so that the caller can say the passenger was not kept. A whole list written replaces
    // whatever an earlier refusal left out.
    bool writeData(const std::vector<FrequentFlyer>& list) const;
    // Replaces the first cached record the new one stands for, else appends it.
    bool insertFrequentFlyer(const std::optional<FrequentFlyer>& record) const;
    // An index outside the list leaves the file as it is (true: nothing was to be written).
    bool modifyFrequentFlyer(const std::optional<FrequentFlyer>& record, std::int32_t index) const;
    bool deleteData() const;
    // Keeps only the records entered on the device.
    bool deleteDataFromNet() const;

private:
    std::optional<std::vector<FrequentFlyer>> readFile() const;
    // Writes the list; a refusal is remembered for the file.
    bool store(const std::vector<FrequentFlyer>& list) const;

    mutable std::mutex mutex_;
    // The files (by path; "" when no file can be named) that refused a write in this run.
    mutable std::set<std::string> refused_;
};

// The documents-folder path of a file name.
class PassengerCache {
public:
    static std::filesystem::path creatFilerPath(const std::string& fileName);
};
