/*
 * Shows the message in a compose sheet and passes its ending to the delegate. Two process-wide
 * switches, shared by all composers, answer whether the screen exists and whether it can send.
 */
#include "platform/device/MailComposer.h"

#include <atomic>

#include "platform/device/ComposeSheet.h"
#include "platform/ui/View.h"

namespace device {
namespace {
std::atomic<bool> gAvailable{true};
std::atomic<bool> gCanSend{false};

// No separator is added while the result is empty, so {"a", "b"} gives "a, b".
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : ", ") + s;
    return out;
}
} // namespace

MailComposer::MailComposer() = default;

bool MailComposer::isAvailable() { return gAvailable; }
void MailComposer::setAvailable(bool available) { gAvailable = available; }
bool MailComposer::canSendMail() { return gAvailable && gCanSend; }
void MailComposer::setCanSendMail(bool can) { gCanSend = can; }

void MailComposer::reset() {
    gAvailable = true;
    gCanSend = false;
}

void MailComposer::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The button actions hold the composer weakly, since a strong capture kept in its own view
    // would keep it alive.
    std::weak_ptr<MailComposer> weak = selfAs<MailComposer>();
    // The fields are read once here, so set them before the view loads.
    buildComposeSheet(*view(), "新邮件",
                      {"收件人：" + joined(to_), "主题：" + subject_, body_},
                      [weak] { if (auto self = weak.lock()) self->finish(MailComposeResult::Cancelled); },
                      [weak] { if (auto self = weak.lock()) self->finish(MailComposeResult::Sent); });
}

void MailComposer::finish(MailComposeResult result) {
    if (auto d = delegate_.lock()) d->mailComposeDidFinish(*this, result);
}

} // namespace device
