// The version check started by the home screen: the cloud command is fetched on a background
// thread; a forced update offers only the button that opens the update address and ends the
// application, an optional one lets the traveller cancel. Failures are logged, never shown.
#include <exception>

#include "classes/common/InternationalUtil.h"
#include "classes/common/NamedException.h"
#include "classes/common/StringUtil.h"
#include "classes/common/monitor/MonitorCenter.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/version/UpdateService.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/Application.h"

// Fetches the command off the main thread, then returns to it to store the command in cc_ and
// choose an alert. versionCheckDone_ turns false at the start and true when the answer reaches a
// home screen that still exists. The alert's button arrives later in clickedButtonAtIndex, which
// reads the address from cc_ and also serves the web-login question, telling the alerts apart by
// tag.
void HomeViewController::checkVersion() {
    versionCheckDone_ = false;
    std::weak_ptr<HomeViewController> weak = selfAs<HomeViewController>();
    foundation::Dispatch::globalAsync([weak] {
        // Stays empty when the fetch throws; the main-thread block then marks the check as done
        // and shows nothing.
        std::optional<CloudCommand> command;
        try {
            command = UpdateService::getInstance()->checkVersion();
        } catch (const std::exception& e) {
            MonitorCenter::logInfo(std::string("-[HomeViewController checkVersion] [Line:") + std::to_string(__LINE__) +
                                       "] " + e.what(),
                                   MonitorCenter::kLogTypeError);
        }
        foundation::Dispatch::mainAsync([weak, command] {
            auto self = weak.lock();
            if (!self) return;
            self->versionCheckDone_ = true;
            if (!command) return;
            self->cc_ = *command;
            const std::string title = localized("classes_delegate_01014", "发现新版本");
            const std::string ok = localized("trip_common_util_notify_003", "确　定");
            std::shared_ptr<ui::AlertView> alert;
            // Force is tested first, so a command with both flags set gets the alert without a
            // cancel button. With neither flag no alert is made.
            if (command->isforce) {
                alert = std::make_shared<ui::AlertView>(title, command->updateNotice, self, ok);
                alert->setTag(kForcedUpdateTag);
            } else if (command->needUpdate) {
                alert = std::make_shared<ui::AlertView>(title, command->updateNotice, self,
                                                        localized("trip_hotel_controller_002", "取　消"),
                                                        std::vector<std::string>{ok});
                alert->setTag(kOptionalUpdateTag);
            }
            if (alert) alert->show();
        });
    });
}

void HomeViewController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    if (alert.tag() == kWebLoginConfirmTag) {
        if (index == 1) webLoginConfirmed();
        return;
    }
    // The update button is index 0 when it stands alone and index 1 after a cancel button, so
    // index 0 on the optional alert changes nothing.
    const bool update = (alert.tag() == kForcedUpdateTag && index == 0) || (alert.tag() == kOptionalUpdateTag && index == 1);
    if (!update) return;
    auto& app = ui::Application::shared();
    // An empty address skips the opening, but the application is still asked to end.
    if (!StringUtil::isEmpty(cc_.updateUrl)) app.openURL(cc_.updateUrl);
    app.requestTerminate();
}
