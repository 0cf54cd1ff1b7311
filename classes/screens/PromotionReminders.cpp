/*
 * Forwards a web page's reminder questions and changes to the functions held in one process-wide
 * scheduler. Each call looks up its function there and falls back to a fixed answer when that
 * function is empty.
 */
#include "classes/screens/PromotionReminders.h"

namespace {
PromotionReminders::Scheduler& promotionReminderScheduler() {
    static PromotionReminders::Scheduler scheduler;
    return scheduler;
}
} // namespace

// Replaces the whole set at once, so a member left empty in the new scheduler loses its earlier
// function and gets the fallback.
void PromotionReminders::setScheduler(Scheduler scheduler) { promotionReminderScheduler() = std::move(scheduler); }

bool PromotionReminders::hasLocalPushWithUrl(const std::string& url) {
    const auto& has = promotionReminderScheduler().hasLocalPushWithUrl;
    return has && has(url);
}

bool PromotionReminders::isExpiredDate(const std::optional<foundation::WallTime>& date) {
    const auto& expired = promotionReminderScheduler().isExpiredDate;
    return expired && expired(date);
}

bool PromotionReminders::startLocalPushWithDate(foundation::WallTime date, const std::string& content,
                                                const std::string& adUrl, const std::string& webViewTitle,
                                                const std::string& webShareContent, bool isAct, bool isShare) {
    const auto& start = promotionReminderScheduler().startLocalPushWithDate;
    return start && start(date, content, adUrl, webViewTitle, webShareContent, isAct, isShare);
}

// Without a stop function the answer is true, unlike the other calls, because no reminder is kept
// that could fail to be cancelled.
bool PromotionReminders::stopAdLocalPush(const std::string& url) {
    const auto& stop = promotionReminderScheduler().stopAdLocalPush;
    return !stop || stop(url);
}
