/*
 * Hands one text to a client library or a composer, after checking that the channel can take it. A
 * missing application ends in an alert instead of a send. Composers report to the delegate they
 * were given, and the two finishing methods turn such a result into an alert and dismiss the
 * composer. No state is kept here, so the texts are passed in again at that point.
 */
#include "classes/web/ShareChannels.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "platform/sdk/WeChat.h"
#include "platform/sdk/Weibo.h"
#include "platform/ui/ViewController.h"

namespace {
void tell(const ShareChannels::Text& t) { Notify::showAlertDialog({}, localized(t.key, t.text)); }
} // namespace

void ShareChannels::weibo(const std::string& text, const Texts& texts) {
    if (!sdk::Weibo::isWeiboAppInstalled()) return tell(texts.noWeibo);
    sdk::Weibo::sendRequest({text});
}

void ShareChannels::weChat(const std::string& text, int scene, const Texts& texts) {
    if (!sdk::WeChat::isWXAppInstalled()) return tell(texts.noWeChat);
    sdk::WeChat::sendReq({text, true, scene});
}

void ShareChannels::sms(const std::string& text, const std::shared_ptr<ui::ViewController>& presenter,
                        const std::shared_ptr<device::SmsComposerDelegate>& delegate, const Texts& texts) {
    // The two tests end differently: no composer on the platform returns silently, while a
    // composer that cannot send now is told in an alert.
    if (!device::SmsComposer::isAvailable()) return;
    if (!device::SmsComposer::canSendText()) return tell(texts.noSms);
    auto composer = std::make_shared<device::SmsComposer>();
    composer->setBody(text);
    composer->setMessageComposeDelegate(delegate);
    // The delegate is set before the composer is shown, so it is in place for the result. Without
    // a presenter nothing appears and no alert is given.
    if (presenter) presenter->presentViewController(composer, true);
}

void ShareChannels::mail(const std::string& text, const std::shared_ptr<ui::ViewController>& presenter,
                         const std::shared_ptr<device::MailComposerDelegate>& delegate, const Texts& texts) {
    if (!device::MailComposer::isAvailable()) return;
    if (!device::MailComposer::canSendMail()) return tell(texts.noMail);
    auto composer = std::make_shared<device::MailComposer>();
    composer->setSubject("");
    composer->setMessageBody(text, false);
    composer->setMailComposeDelegate(delegate);
    // As with sms, a null presenter ends the call silently.
    if (presenter) presenter->presentViewController(composer, true);
}

void ShareChannels::mailFinished(device::MailComposer& composer, device::MailComposeResult result,
                                 const Texts& texts) {
    using R = device::MailComposeResult;
    switch (result) {
    case R::Cancelled: tell(texts.cancelled); break;
    case R::Saved: tell(texts.saved); break;
    case R::Sent: tell(texts.sent); break;
    case R::Failed: tell(texts.failed); break;
    }
    // Stands after the switch so the composer also goes when the result matched no case.
    composer.dismissViewController(true);
}

void ShareChannels::messageFinished(device::SmsComposer& composer, device::MessageComposeResult result,
                                    const Texts& texts) {
    using R = device::MessageComposeResult;
    // There is no saved case here, so texts.saved is used for mail only.
    switch (result) {
    case R::Cancelled: tell(texts.cancelled); break;
    case R::Sent: tell(texts.sent); break;
    case R::Failed: tell(texts.failed); break;
    }
    composer.dismissViewController(true);
}
