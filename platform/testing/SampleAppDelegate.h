#pragma once
// Launches the sample screen in a navigation stack in a new key window.
#include <memory>

#include "platform/ui/ApplicationDelegate.h"

namespace ui::testing {

class SampleAppDelegate : public ApplicationDelegate {
public:
    bool didFinishLaunching(Application& app, const nlohmann::json& options) override;
    std::shared_ptr<Window> window() const override { return window_; }

private:
    std::shared_ptr<Window> window_;
};

} // namespace ui::testing
