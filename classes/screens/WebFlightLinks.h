#pragma once
// What the flight links of a web page open, so that the web screen, which every feature opens,
// includes no feature: the query screen a "gotoFlightQuery" link fills (shown in the shell's
// flight tab bar) and the searches behind flight-result and promotion links. Flight search
// registers them at start-up; until then such a link opens nothing. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace ui {
class ViewController;
}
class MyNavigationViewController;

class WebFlightLinks {
public:
    using Screen = std::weak_ptr<MyNavigationViewController>;
    struct Actions {
        std::function<std::shared_ptr<ui::ViewController>(const nlohmann::json& queryDic)> queryScreen;
        std::function<void(const Screen& screen, const nlohmann::json& listDic)> runResultSearch;
        std::function<void(const Screen& screen, const std::string& url)> pushToActivityFlights;
    };
    static void setActions(Actions actions);

    // Null while none is registered.
    static std::shared_ptr<ui::ViewController> queryScreen(const nlohmann::json& queryDic);
    static void runResultSearch(const Screen& screen, const nlohmann::json& listDic);
    static void pushToActivityFlights(const Screen& screen, const std::string& url);
};
