#pragma once
// Sends one text through one channel: Weibo's or WeChat's client library, or the text-message
// or mail composer presented over a screen. A missing application or composer ability, and a
// composer's result, are told in an alert whose text the caller names (each screen has its own
// keys); the composer is then dismissed. Main thread.
#include <memory>
#include <string>

#include "platform/device/MailComposer.h"
#include "platform/device/SmsComposer.h"

namespace ui {
class ViewController;
}

class ShareChannels {
public:
    // A key of the strings table and its default text.
    struct Text {
        const char* key;
        const char* text;
    };
    struct Texts {
        Text noWeibo, noWeChat, noSms, noMail;
        Text cancelled, saved, sent, failed;
    };

    static void weibo(const std::string& text, const Texts& texts);
    static void weChat(const std::string& text, int scene, const Texts& texts);
    // Presented over `presenter` with `delegate` hearing the result; nothing when the platform
    // has no composer.
    static void sms(const std::string& text, const std::shared_ptr<ui::ViewController>& presenter,
                    const std::shared_ptr<device::SmsComposerDelegate>& delegate, const Texts& texts);
    static void mail(const std::string& text, const std::shared_ptr<ui::ViewController>& presenter,
                     const std::shared_ptr<device::MailComposerDelegate>& delegate, const Texts& texts);
    // The result's notice (none for another result), then the composer goes.
    static void mailFinished(device::MailComposer& composer, device::MailComposeResult result, const Texts& texts);
    static void messageFinished(device::SmsComposer& composer, device::MessageComposeResult result,
                                const Texts& texts);
};
