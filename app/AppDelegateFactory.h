#pragma once
// Makes the application delegate the program starts with. The default shows an empty window
// (or the sample screen with --sample); the application shell replaces it with its own
// delegate through set().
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
