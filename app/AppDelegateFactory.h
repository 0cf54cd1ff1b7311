#pragma once
// Makes the application delegate the program starts with: the sample screen with --sample,
// else what the factory given to set() makes (the program sets the client's AppDelegate), else
// an empty window.
#include <functional>
#include <memory>

#include "app/AppOptions.h"
#include "platform/ui/ApplicationDelegate.h"

class AppDelegateFactory {
public:
    using Factory = std::function<std::shared_ptr<ui::ApplicationDelegate>(const AppOptions&)>;
    static void set(Factory f);
    static std::shared_ptr<ui::ApplicationDelegate> make(const AppOptions& options);
};
