#pragma once
// The one scheduler of local reminders: the reminders of checklist things (keyed
// "TravelLocalPush_<thing id>_<suffix>") and the advertisement reminders of the web pages. It
// also renumbers the icon badge numbers of what is scheduled, replacing the whole scheduled
// list in one step so that no interruption loses reminders. Main thread.
#include <optional>
#include <string>

#include "platform/foundation/Clock.h"

class TRThingInfo;

class TRLocalPushService {
public:
    // One thing reminder at the date with the body, keyed by the item identifier.
    static void startLocalPush(foundation::WallTime date, const std::string& itemID, const std::string& content);
    // The reminders of the thing's chosen codes that are still ahead; nothing for a thing
    // without a reminder or one the store has not given an id.
    static void startPushWith(const TRThingInfo& thing);
    // Every reminder of that thing, and of no other.
    static void stopLocalPush(const TRThingInfo& thing);
    // At a start: the thing reminders made to agree with the store, which a kill between a
    // thing's change and its reminders' save leaves apart. A reminded, unfinished thing gets
    // the reminders still ahead that startPushWith gives it; one of a thing gone, finished or
    // unreminded is cancelled; one due already stays to fire. A thing whose date cannot be
    // read keeps its reminders, and a store that cannot be read changes nothing (false).
    // False also when the result could not be stored.
    static bool matchStoredThings();
    static void cleanAllLocalPush();
    // "yyyy-MM-dd HH:mm" in the device zone; an unreadable text counts as not expired.
    static bool isExpiredStr(const std::string& text);
    // Each scheduled notification, in order of fire date, gets its index + the badge + 1.
    static void countIconNumber();
    // A scheduled notification whose "adUrl" equals the address, percent-unescaped.
    static bool hasLocalPushWithUrl(const std::string& url);
    // The date is not later than now; false when there is no date.
    static bool isExpiredDate(const std::optional<foundation::WallTime>& date);
    // The advertisement reminders answer whether the change was stored. One that was not is
    // undone, so that what fires in this run is what the next start has: a reminder the store
    // refused does not fire, and one whose cancel it refused stays.
    static bool startLocalPushWithDate(foundation::WallTime date, const std::string& content,
                                       const std::string& adUrl, const std::string& webViewTitle,
                                       const std::string& webShareContent, bool isAct, bool isShare);
    static bool stopAdLocalPush(const std::string& url);
};
