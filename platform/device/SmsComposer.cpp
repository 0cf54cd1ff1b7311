/*
 * Shows recipients and body in a compose sheet and reports to the delegate how it ended.
 * Availability and the ability to send are process-wide flags, not settings of one composer.
 */
#include "platform/device/SmsComposer.h"

#include <atomic>

#include "platform/device/ComposeSheet.h"
#include "platform/ui/View.h"

namespace device {
namespace {
std::atomic<bool> gSmsComposerAvailable{true};
std::atomic<bool> gSmsComposerCanSend{true};
} // namespace

SmsComposer::SmsComposer() = default;

bool SmsComposer::isAvailable() { return gSmsComposerAvailable; }
void SmsComposer::setAvailable(bool available) { gSmsComposerAvailable = available; }
// Both flags must hold: an unavailable screen answers false even while the sending flag is true.
bool SmsComposer::canSendText() { return gSmsComposerAvailable && gSmsComposerCanSend; }
void SmsComposer::setCanSendText(bool can) { gSmsComposerCanSend = can; }

void SmsComposer::reset() {
    gSmsComposerAvailable = true;
    gSmsComposerCanSend = true;
}

void SmsComposer::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The recipient text is assembled once, as the view loads, so recipients set later do not
    // reach the sheet.
    std::string to;
    for (const auto& r : recipients_) to += (to.empty() ? "" : ", ") + r;
    std::weak_ptr<SmsComposer> weak = selfAs<SmsComposer>();
    buildComposeSheet(*view(), "新信息", {"收件人：" + to, body_},
                      [weak] { if (auto self = weak.lock()) self->finish(MessageComposeResult::Cancelled); },
                      [weak] { if (auto self = weak.lock()) self->finish(MessageComposeResult::Sent); });
}

void SmsComposer::finish(MessageComposeResult result) {
    // The delegate is held weakly; once it is gone, the result is dropped.
    if (auto d = delegate_.lock()) d->messageComposeDidFinish(*this, result);
}

} // namespace device
