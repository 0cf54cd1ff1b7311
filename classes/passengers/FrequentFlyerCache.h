#pragma once
// Booking's copy of the signed-in user's saved passengers on the device: one archive file per
// user in the documents folder ("<userId>frequentFlyerCache.txt"), read whole and written whole
// by every operation (by rename, so a refused write leaves the file as it was); the instance
// holds only which files refused a whole list. The file holds
// document numbers and birth dates, so it is readable by its owner only, and it is named only
// from a user id made of letters, digits, "_" and "-": any other id (or nobody signed in) reads
// an empty list and writes nothing.
#include <filesystem>
#include <map>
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
    // The file's list as it stands, or nothing when it cannot be read. A refused write leaves
    // the file whole, without that one change, so it is still the list to show.
    std::optional<std::vector<FrequentFlyer>> readKept() const;
    // Whether the current user's file refused a whole list in this run and has taken none
    // since: it lacks that list, however many single changes it took meanwhile.
    bool refusedWholeList() const;
    // The host ids of the entries such a file took since it last refused a whole list: changes
    // made after that list came, so newer than the list's entries of those ids. Each list
    // refused starts the set afresh.
    std::set<std::string> takenSinceRefusal() const;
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
    bool store(const std::vector<FrequentFlyer>& list) const;
    std::string refusalKey() const;
    // Notes the record's host id as taken since a refusal, when its file refused a whole list.
    void noteTaken(const FrequentFlyer& record) const;

    mutable std::mutex mutex_;
    // The files (by path; "" when no file can be named) that refused a whole list in this run,
    // each with the host ids of the entries it took since the last list it refused.
    mutable std::map<std::string, std::set<std::string>> refused_;
};

// The documents-folder path of a file name.
class PassengerCache {
public:
    static std::filesystem::path creatFilerPath(const std::string& fileName);
};
