#pragma once
// The airport chosen in the airport guide and its terminals, shared by the guide's home (which
// fills it) and every terminal screen (which copies it when it loads). Memory only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class AirPortPublicData {
public:
    static std::shared_ptr<AirPortPublicData> shareTance();

    const std::optional<std::string>& airPortID() const { return airPortID_; }
    void setAirPortID(std::optional<std::string> id) { airPortID_ = std::move(id); }
    // The terminal objects as received; null when the request failed or gave none.
    const nlohmann::json& airPortCompany() const { return airPortCompany_; }
    void setAirPortCompany(nlohmann::json terminals) { airPortCompany_ = std::move(terminals); }

    // The "terId" of each terminal in list order, a missing one as "".
    std::vector<std::string> getTerIdArray() const;

private:
    std::optional<std::string> airPortID_;
    nlohmann::json airPortCompany_;
};
