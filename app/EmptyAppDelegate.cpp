/*
 * Shows a key window whose root is a plain view controller, and holds on to it in window_.
 */
#include "app/EmptyAppDelegate.h"

#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

bool EmptyAppDelegate::didFinishLaunching(ui::Application&, const nlohmann::json&) {
    window_ = std::make_shared<ui::Window>();
    window_->setRootViewController(std::make_shared<ui::ViewController>());
    window_->makeKeyAndVisible();
    return true;
}
