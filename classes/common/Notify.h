#pragma once
// The one way screens report a failure text or a short notice: a modal alert with a single
// confirmation button, built and shown later on the main thread whatever thread asks (texts are
// looked up then, in the language current at that moment).
#include <memory>
#include <optional>
#include <string>

namespace ui {
class AlertViewDelegate;
}

class Notify {
public:
    using Delegate = std::weak_ptr<ui::AlertViewDelegate>;

    // Title "提示" (key "trip_common_util_notify_001"); the delegate hears button index 0.
    static void showAlertDialog(Delegate delegate, const std::optional<std::string>& message);
    static void showAlertDialog(Delegate delegate, const std::optional<std::string>& title,
                                const std::optional<std::string>& message);
};
