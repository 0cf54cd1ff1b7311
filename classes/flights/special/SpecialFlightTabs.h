#pragma once
// The flight tab bar the special-fare screens open for a link, its query screen filled in from
// the link (jump mode), and the way back from it: the tab bar's back button leaves to the root
// of the stack, stopping the tab bar's requests, and only while the tab bar is on top.
#include <memory>

#include <nlohmann/json.hpp>

class MyNavigationViewController;

class SpecialFlightTabs {
public:
    static void open(const std::shared_ptr<MyNavigationViewController>& screen, const nlohmann::json& jump);
    static void flightBack(MyNavigationViewController& screen);
};
