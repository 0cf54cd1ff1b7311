#pragma once
// The airport guide as a traveller reaches it: the started client on a manual clock, the home's
// flight entry, then the flight tab bar's 机场助手 tab, against a fake host serving a guide
// (the demo's by default).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/classes/shell/home/HomeHost.h"

class AirPortHelpViewController;

namespace guidetest {

struct GuideOptions {
    nlohmann::json guide;  // null: the demo's guide
    std::optional<std::string> remembered;  // the stored "titleName"
    std::function<void(hostsim::FakeHost&)> routes;  // more routes, after the guide's
};

class GuideHost {
public:
    explicit GuideHost(GuideOptions options = {});
    ~GuideHost();

    // Opens the tab and waits for the airport and its terminals; the guide home or nothing.
    std::shared_ptr<AirPortHelpViewController> open();
    // Turns the loop until nothing is queued and no indicator is up.
    bool idle();
    // The alert's message ("" for none), then its button tapped.
    std::string takeAlert();
    std::shared_ptr<ui::ViewController> top() const { return h.top(); }
    // Taps a home entry by its identifier and waits; the screen on top afterwards.
    std::shared_ptr<ui::ViewController> openEntry(const std::string& id);
    bool back();
    // Waits until a screen other than `from` is on top, as a person waits for a page to open:
    // the one loading indicator may already be down, taken by a page that ended loading behind.
    bool leaves(const std::shared_ptr<ui::ViewController>& from);
    std::string url(const std::string& path) const { return h.host.baseUrl() + path; }

    hometest::HomeHost h;
};

// The demo's guide with one table entry replaced.
nlohmann::json guideWith(const std::string& table, const std::string& key, const nlohmann::json& value);

} // namespace guidetest
