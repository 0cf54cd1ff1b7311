#pragma once
// Until the application shell arrives: a key window with an empty screen.
#include <memory>

#include "platform/ui/ApplicationDelegate.h"

class EmptyAppDelegate : public ui::ApplicationDelegate {
public:
    bool didFinishLaunching(ui::Application& app, const nlohmann::json& options) override;
    std::shared_ptr<ui::Window> window() const override { return window_; }

private:
    std::shared_ptr<ui::Window> window_;
};
