#pragma once
// A thing to do under a task, a row of the store's thing table. Its name, reminder time and
// reminder codes are kept enciphered under the travel key; its row id names its reminders.
#include <memory>
#include <optional>
#include <string>

class TRThingInfo {
public:
    int ID = 0;
    int plan_id = 0;
    std::optional<std::string> user_id;
    std::optional<std::string> item_name;
    std::optional<std::string> remind_date; // "yyyy-MM-dd HH:mm", or "-" when off
    bool remind_status = false;
    std::optional<std::string> before_date; // reminder codes: "0", "1-3", ..., or "-"
    bool finish_status = false;

    std::shared_ptr<TRThingInfo> copy() const { return std::make_shared<TRThingInfo>(*this); }
    void enDesencrytion();
    void deDesencrytion();
    static std::string travelKey();
};
