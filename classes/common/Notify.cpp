/*
 * Queues a one-button alert on the main thread. The overload without a title passes "none" to the
 * other, which copies its texts into the queued block, so the caller's strings may be gone by
 * then. The delegate travels as a weak pointer, so a waiting alert does not keep it alive.
 */
#include "classes/common/Notify.h"

#include "classes/common/InternationalUtil.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/AlertView.h"

void Notify::showAlertDialog(Delegate delegate, const std::optional<std::string>& message) {
    showAlertDialog(std::move(delegate), std::nullopt, message);
}

void Notify::showAlertDialog(Delegate delegate, const std::optional<std::string>& title,
                             const std::optional<std::string>& message) {
    // Always later, also from the main thread: the caller never waits on the interface.
    foundation::Dispatch::mainAsync([delegate = std::move(delegate), title, message] {
        // An absent title takes the standard one; a title given as empty text stays empty.
        const std::string t = title ? *title : localized("trip_common_util_notify_001", "提示");
        const std::string button = localized("trip_common_util_notify_003", "确定");
        auto alert = std::make_shared<ui::AlertView>(t, message.value_or(std::string()), delegate,
                                                     button);
        alert->show();
    });
}
