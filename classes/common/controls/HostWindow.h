#pragma once
// The window the shared overlays go on: the application delegate's window when it keeps one,
// otherwise the key window.
#include <memory>

#include "platform/ui/Window.h"

class HostWindow {
public:
    static std::shared_ptr<ui::Window> get();
};
