#pragma once
// The one scheduler of local reminders (advertisement reminders of the web pages among them),
// which also renumbers the icon badge numbers of what is scheduled. Main thread.
#include <optional>
#include <string>

#include "platform/foundation/Clock.h"

class TRLocalPushService {
public:
    // Each scheduled notification, in order of fire date, gets its index + the badge + 1.
    static void countIconNumber();
    // A scheduled notification whose "adUrl" equals the address, percent-unescaped.
    static bool hasLocalPushWithUrl(const std::string& url);
    // The date is not later than now; false when there is no date.
    static bool isExpiredDate(const std::optional<foundation::WallTime>& date);
    static void startLocalPushWithDate(foundation::WallTime date, const std::string& content,
                                       const std::string& adUrl, const std::string& webViewTitle,
                                       const std::string& webShareContent, bool isAct, bool isShare);
    static void stopAdLocalPush(const std::string& url);
};
