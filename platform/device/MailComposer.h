#pragma once
// The platform's mail compose screen. The client fills recipients, subject and body and
// presents it; the person then sends or cancels (tapping "发送" or "取消" through the driver), or a
// test finishes it with any result. The delegate hears the result and dismisses the screen.
// Whether the device offers the screen at all and whether an account can send are settable.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace device {

enum class MailComposeResult { Cancelled, Saved, Sent, Failed };

class MailComposer;

class MailComposerDelegate {
public:
    virtual ~MailComposerDelegate() = default;
    virtual void mailComposeDidFinish(MailComposer& /*composer*/, MailComposeResult /*result*/) {}
};

class MailComposer : public ui::ViewController {
public:
    MailComposer();
    std::string className() const override { return "MailComposer"; }

    // Whether the platform has the compose screen (default yes) and can send mail (default no:
    // a device without a mail account).
    static bool isAvailable();
    static void setAvailable(bool available);
    static bool canSendMail();
    static void setCanSendMail(bool can);
    static void reset();

    void setMailComposeDelegate(const std::shared_ptr<MailComposerDelegate>& d) { delegate_ = d; }
    std::shared_ptr<MailComposerDelegate> mailComposeDelegate() const { return delegate_.lock(); }
    void setToRecipients(std::vector<std::string> r) { to_ = std::move(r); }
    const std::vector<std::string>& toRecipients() const { return to_; }
    void setSubject(std::string s) { subject_ = std::move(s); }
    const std::string& subject() const { return subject_; }
    void setMessageBody(std::string body, bool isHTML) {
        body_ = std::move(body);
        isHTML_ = isHTML;
    }
    const std::string& messageBody() const { return body_; }
    bool isHTML() const { return isHTML_; }

    void viewDidLoad() override;
    // The person's (or a test's) ending of the screen: the delegate hears the result.
    void finish(MailComposeResult result);

private:
    std::weak_ptr<MailComposerDelegate> delegate_;
    std::vector<std::string> to_;
    std::string subject_;
    std::string body_;
    bool isHTML_ = false;
};

} // namespace device
