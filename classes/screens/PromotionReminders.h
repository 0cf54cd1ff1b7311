#pragma once
// The reminders of a promotion's start that a web page offers, as the web screen sees them, so
// that it does not include the scheduler of local reminders (which the travel checklists own and
// which renumbers every reminder's badge). The checklists' scheduler is registered at start-up;
// until then no reminder is kept and every date counts as not expired. Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Clock.h"

class PromotionReminders {
public:
    struct Scheduler {
        // A reminder is kept for the page's address.
        std::function<bool(const std::string& url)> hasLocalPushWithUrl;
        // The date is not later than now; false when there is no date.
        std::function<bool(const std::optional<foundation::WallTime>& date)> isExpiredDate;
        // Each change answers whether it was stored; one that was not leaves what was kept.
        std::function<bool(foundation::WallTime date, const std::string& content, const std::string& adUrl,
                           const std::string& webViewTitle, const std::string& webShareContent, bool isAct,
                           bool isShare)>
            startLocalPushWithDate;
        std::function<bool(const std::string& url)> stopAdLocalPush;
    };
    static void setScheduler(Scheduler scheduler);

    static bool hasLocalPushWithUrl(const std::string& url);
    static bool isExpiredDate(const std::optional<foundation::WallTime>& date);
    // False when the reminder was not stored (nor kept), as without a scheduler.
    static bool startLocalPushWithDate(foundation::WallTime date, const std::string& content, const std::string& adUrl,
                                       const std::string& webViewTitle, const std::string& webShareContent, bool isAct,
                                       bool isShare);
    // False when the cancel could not be stored: the reminder stays.
    static bool stopAdLocalPush(const std::string& url);
};
