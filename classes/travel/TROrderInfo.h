#pragma once
// A travel list, a row of the checklist store's list table. Its name, cities and date are kept
// enciphered under the travel key (enDesencrytion / deDesencrytion, once per direction); the
// rest is plain. Records are shared: the store sets the caller's ID on insert.
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TRTaskInfo;

class TROrderInfo {
public:
    int ID = 0;
    int inventory_id = 0;
    std::optional<std::string> user_id;
    std::optional<std::string> inventory_name;
    std::optional<std::string> depart_city;
    std::optional<std::string> dest_city;
    std::optional<std::string> go_date;
    int syn_status = 0;
    bool is_preinstall = false;
    std::optional<std::string> last_syn_date;
    std::vector<std::shared_ptr<TRTaskInfo>> arrayTask; // filled by screens; not stored, not copied

    // Every field but the task array.
    std::shared_ptr<TROrderInfo> copy() const;
    void enDesencrytion();
    void deDesencrytion();
    static std::string travelKey();
};
