#pragma once
// One chosen destination row on its way to the ticket screen: the codes and dates of the row,
// the ticket query built from them under a fresh request key pair (the codes enciphered under
// the pair's first key, the second key kept to open the tickets), and the labels of the five
// week spans counted from today. A key pair that cannot be shortened builds no query: the
// caller hears the network text and nothing is sent with a missing key.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class SpecialTicketData : public std::enable_shared_from_this<SpecialTicketData> {
public:
    using Query = std::map<std::string, std::string>;

    std::string arrCityCode, arrCityEName, arrCityName, oriCityCode, oriCityEName, oriCityName, minPrice,
        flightDateBegin, flightDateEnd, dateRange, isHot, myPassword;

    // The argument is a destination row, not an archive.
    static std::shared_ptr<SpecialTicketData> initWithCoder(const nlohmann::json& row);
    static std::shared_ptr<SpecialTicketData> initWithSpecialData(const nlohmann::json& row);

    void getSpecialListDicWithSuccess(std::function<void(const Query&)> success,
                                      std::function<void(const std::string&)> error);
    // The same build, answered at once with a query that fills in when the pair arrives;
    // failures are dropped.
    std::shared_ptr<Query> getSpecialListDic();

    // "(first-last)" per span: weeks one to four, then day 29 to day 89.
    std::vector<std::string> getDateArray() const;
    // The last day of each span, "yyyy年MM月dd日".
    std::vector<std::string> getEndTimeArray() const;
    std::string getBegainDate() const; // today, "yyyy-MM-dd"
    static std::optional<std::string> getDicFromstr(const std::string& text, const std::string& key);

private:
    Query queryUnder(const std::string& requestKey) const;
};
