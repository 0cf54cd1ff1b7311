#pragma once
// A device with the fake host behind every service root, on which a test launches the
// application delegate the way the platform does and then drives it.
#include <memory>

#include <nlohmann/json.hpp>

#include "hostsim/FakeHost.h"
#include "platform/foundation/Clock.h"
#include "platform/testing/Driver.h"

class AppDelegate;

namespace apptest {

class AppHarness {
public:
    AppHarness();
    ~AppHarness();

    // Launches `delegate` (a plain AppDelegate when none is given) and lets launch settle.
    std::shared_ptr<AppDelegate> launch(const nlohmann::json& options = nlohmann::json::object(),
                                        std::shared_ptr<AppDelegate> delegate = nullptr);
    // Waits for the start-up loading and the log writes it caused.
    void finishStartup();
    // The visible alert's title and message ("" when none).
    std::string alertTitle() const;
    std::string alertMessage() const;
    int alertTag() const;

    foundation::ScopedManualClock clock;
    hostsim::FakeHost host;
    ui::testing::Driver driver;
};

} // namespace apptest
