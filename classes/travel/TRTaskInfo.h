#pragma once
// A task of a travel list, a row of the store's task table; its name is kept enciphered under
// the travel key. `user_id` lives in memory only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TRThingInfo;

class TRTaskInfo {
public:
    int ID = 0;
    int plan_id = 0;
    int inventory_id = 0;
    std::optional<std::string> user_id;
    std::optional<std::string> plan_name;
    int items = 0;
    std::vector<std::shared_ptr<TRThingInfo>> arrayThingInfo; // filled by screens; not stored, not copied

    std::shared_ptr<TRTaskInfo> copy() const;
    void enDesencrytion();
    void deDesencrytion();
    static std::string travelKey();
};
