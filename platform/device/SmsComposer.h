#pragma once
// The platform's text-message compose screen. The client fills recipients and body and
// presents it; the person sends or cancels (tapping "发送" or "取消" through the driver), or a test
// finishes it with any result. The delegate hears the result and dismisses the screen. Whether
// the device offers the screen at all and whether it can send texts are settable.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace device {

enum class MessageComposeResult { Cancelled, Sent, Failed };

class SmsComposer;

class SmsComposerDelegate {
public:
    virtual ~SmsComposerDelegate() = default;
    virtual void messageComposeDidFinish(SmsComposer& /*composer*/, MessageComposeResult /*result*/) {}
};

class SmsComposer : public ui::ViewController {
public:
    SmsComposer();
    std::string className() const override { return "SmsComposer"; }

    // Whether the platform has the compose screen and the device can send texts (both default
    // yes).
    static bool isAvailable();
    static void setAvailable(bool available);
    static bool canSendText();
    static void setCanSendText(bool can);
    static void reset();

    void setMessageComposeDelegate(const std::shared_ptr<SmsComposerDelegate>& d) { delegate_ = d; }
    std::shared_ptr<SmsComposerDelegate> messageComposeDelegate() const { return delegate_.lock(); }
    void setRecipients(std::vector<std::string> r) { recipients_ = std::move(r); }
    const std::vector<std::string>& recipients() const { return recipients_; }
    void setBody(std::string body) { body_ = std::move(body); }
    const std::string& body() const { return body_; }

    void viewDidLoad() override;
    void finish(MessageComposeResult result);

private:
    std::weak_ptr<SmsComposerDelegate> delegate_;
    std::vector<std::string> recipients_;
    std::string body_;
};

} // namespace device
