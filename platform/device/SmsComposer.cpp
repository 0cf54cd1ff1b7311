#include "platform/device/SmsComposer.h"

#include <atomic>

#include "platform/device/ComposeSheet.h"
#include "platform/ui/View.h"

namespace device {
namespace {
std::atomic<bool> gAvailable{true};
std::atomic<bool> gCanSend{true};
} // namespace

SmsComposer::SmsComposer() = default;

bool SmsComposer::isAvailable() { return gAvailable; }
void SmsComposer::setAvailable(bool available) { gAvailable = available; }
bool SmsComposer::canSendText() { return gAvailable && gCanSend; }
void SmsComposer::setCanSendText(bool can) { gCanSend = can; }

void SmsComposer::reset() {
    gAvailable = true;
    gCanSend = true;
}

void SmsComposer::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    std::string to;
    for (const auto& r : recipients_) to += (to.empty() ? "" : ", ") + r;
    std::weak_ptr<SmsComposer> weak = selfAs<SmsComposer>();
    buildComposeSheet(*view(), "新信息", {"收件人：" + to, body_},
                      [weak] { if (auto self = weak.lock()) self->finish(MessageComposeResult::Cancelled); },
                      [weak] { if (auto self = weak.lock()) self->finish(MessageComposeResult::Sent); });
}

void SmsComposer::finish(MessageComposeResult result) {
    if (auto d = delegate_.lock()) d->messageComposeDidFinish(*this, result);
}

} // namespace device
