#pragma once
// The home screen with the host's currency list (or its failure), and the way a person reaches
// the settings screen: the drawer, then its settings row.
#include <memory>
#include <string>

#include "tests/classes/shell/home/HomeHost.h"

class SettingViewController;

namespace settingstest {

hometest::Options options(const std::string& language = "zh-Hans", const std::string& currency = "0",
                          bool currencyListFails = false);

// Opens the settings screen through the drawer and waits for the currency list.
std::shared_ptr<SettingViewController> openSettings(hometest::HomeHost& h, bool waitForCurrencies = true);

// Counts the posts of one notification while it lives.
class PostCounter {
public:
    explicit PostCounter(std::string name);
    ~PostCounter();
    int count() const { return count_; }

private:
    std::string name_;
    int count_ = 0;
};

} // namespace settingstest
