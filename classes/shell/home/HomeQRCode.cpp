// The home screen's QR scanner and what a scanned text opens. A web-login code is taken only
// when it is an https address on the web site's https host: the traveller's ids are posted to
// it, so a code naming any other host (or plain http) goes on through the other rules. Both
// posts verify the server's certificate and percent-encode the form values.
#include "classes/account/LoginViewController.h"
#include "classes/account/User.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/MyNetConnection.h"
#include "classes/common/Notify.h"
#include "classes/common/RequestResult.h"
#include "classes/common/Url.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/web/CommonWebViewController.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/qr/AddContactPersonViewController.h"
#include "classes/shell/qr/OverlayView.h"
#include "classes/shell/qr/ResolveVcard.h"
#include "platform/foundation/Dispatch.h"
#include "platform/net/URL.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"

namespace {
// Turns one scan into one action: the scanner's callback hands the text to outPutResult, which
// tries web login, web page and contact card in that order and otherwise shows the text in an
// alert. A web login takes two posts through pcLoginIn. The first sends no form; if the answer is
// "true", the traveller is asked to confirm, and clickedButtonAtIndex then calls webLoginConfirmed
// for the second. The steps share loginUrl_, the address of both posts, and time_, which tells
// connectionFinished which post was answered.
bool qrStarts(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
} // namespace

void HomeViewController::openQRCode() {
    auto self = selfAs<HomeViewController>();
    // The web login later posts the signed-in user's ids, so without a login no scanner is made
    // and the login screen is pushed instead.
    if (!User::sharedInstance()->isLoggedIn()) {
        auto login = std::make_shared<LoginViewController>("LoginViewController");
        login->setIsHeadLogoClick("Y");
        login->setLoginViewCallbackDelegate(self);
        login->setObject(std::static_pointer_cast<ui::ViewController>(self));
        if (auto nav = navigationController()) nav->push(login, true);
        return;
    }
    ProgressIndicator::showDialWithWindow(view()->window());
    auto scanner = std::make_shared<device::ScanViewController>(
        self, true, false, [](ui::Rect frame, bool cancelEnabled, bool oneDMode) -> std::shared_ptr<device::ScanOverlay> {
            auto overlay = OverlayView::create(frame, cancelEnabled, oneDMode);
            overlay->setDisplayedMessage(
                localized("common_components_qrCode_0100", "扫描二维码图案进入岚羽航空官网\n请将二维码图案放入框内"));
            overlay->setCancelButtonTitle(localized("trip_taxi_controller_BookSuccess_04009", "取消"));
            return overlay;
        });
    scanner->setReaders({device::ScanFormat::QRCode});
    auto host = rootViewController() ? std::static_pointer_cast<ui::ViewController>(rootViewController())
                                     : std::static_pointer_cast<ui::ViewController>(self);
    // Held weakly so that a presentation still running does not keep the view alive; if it is gone
    // by then, hideDial receives null.
    std::weak_ptr<ui::View> shown = view();
    host->presentViewController(scanner, true, [shown] { ProgressIndicator::hideDial(shown.lock()); });
}

// The text is handled after the dismissal has completed and one main-thread turn later, so a
// screen or alert from outPutResult does not compete with the scanner leaving. The blocks hold
// their own copy of the text and a weak reference to the home screen.
void HomeViewController::didScanResult(device::ScanViewController& scanner, const std::string& text) {
    std::weak_ptr<HomeViewController> weak = selfAs<HomeViewController>();
    auto presenter = scanner.presentingViewController();
    if (!presenter) return;
    presenter->dismissViewController(true, [weak, text] {
        foundation::Dispatch::mainAsync([weak, text] {
            if (auto self = weak.lock()) self->outPutResult(text);
        });
    });
}

void HomeViewController::didCancel(device::ScanViewController& scanner) {
    if (auto presenter = scanner.presentingViewController()) presenter->dismissViewController(true);
}

// The marker may stand anywhere in the text, even in another site's query, so it proves nothing
// alone: the parsed scheme and host decide. An empty configured host matches no code, and a text
// that does not parse is refused.
bool HomeViewController::isWebLoginCode(const std::string& text) {
    if (text.find(kWebLoginMarker) == std::string::npos) return false;
    const auto url = net::URL::parse(text);
    const std::string host = Url::webSiteSecureHost();
    return url && url->scheme() == "https" && !host.empty() && url->isOnHost(host);
}

void HomeViewController::outPutResult(const std::string& text) {
    // Kept beyond this call because the confirmation alert displays it and webLoginConfirmed posts
    // to it.
    loginUrl_ = text;
    if (isWebLoginCode(text)) {
        ProgressIndicator::showDialWithWindow(nullptr);
        time_ = 1;
        std::weak_ptr<HomeViewController> weak = selfAs<HomeViewController>();
        foundation::Dispatch::globalAsync([weak, text] { pcLoginIn(weak, {text, std::nullopt}); });
        return;
    }
    if (qrStarts(text, "http://") || qrStarts(text, "https://") || qrStarts(text, "HTTP://") ||
        qrStarts(text, "HTTPS://")) {
        if (!isViewLoaded()) return;
        auto web = std::make_shared<CommonWebViewController>();
        web->setUrlString(text);
        web->setTitle("岚羽航空");
        if (auto nav = navigationController()) nav->push(web, true);
        return;
    }
    ContactCard card;
    if (qrStarts(text, "BEGIN:VCARD")) card = ResolveVcard::vcardTurnToMutableArray(text);
    else if (qrStarts(text, "BEGIN CARD:") || qrStarts(text, "MECARD:") || qrStarts(text, "CARD:"))
        card = ResolveVcard::mecardTurnToMutableArray(text);
    else {
        Notify::showAlertDialog({}, text);
        return;
    }
    // A card from which nothing was read opens no screen and shows no message.
    if (card.empty()) return;
    auto screen = std::make_shared<AddContactPersonViewController>();
    screen->setAddContactInfo(std::move(card));
    if (auto nav = navigationController()) nav->push(screen, true);
}

// Called on a background thread, which mainSync holds until the block has run; that is why the
// block may write the local flag by reference. An exception from the connection becomes that flag,
// so the dial is hidden before the failure alert appears. If the home screen is gone, nothing is
// posted and the dial is still hidden.
void HomeViewController::pcLoginIn(const std::weak_ptr<HomeViewController>& weak, const WebLoginPost& post) {
    bool failed = false;
    foundation::Dispatch::mainSync([&] {
        auto self = weak.lock();
        if (!self) return;
        try {
            auto connection = MyNetConnection::create();
            connection->setDelegate(self);
            connection->connByPost({post.loginUrl, post.data});
        } catch (const std::exception&) {
            failed = true;
        }
    });
    ProgressIndicator::hideDial(nullptr);
    if (failed) Notify::showAlertDialog(weak, RequestResult::connectFailedOrderText());
}

// The same answer means different things by step: "true" with time_ 1 asks for confirmation,
// "true" with time_ 2 reports success. Any other text gives the failure message at either step.
void HomeViewController::connectionFinished(const std::string& data) {
    if (data == "true" && time_ == 1) {
        std::weak_ptr<HomeViewController> weak = selfAs<HomeViewController>();
        foundation::Dispatch::mainAsync([weak] {
            auto self = weak.lock();
            if (!self) return;
            // Cancel takes index 0, so the confirm button in the list has index 1, the one
            // clickedButtonAtIndex acts on.
            auto alert = std::make_shared<ui::AlertView>(
                localized("trip_common_util_notify_001", "提示"),
                localized("common_components_qrCode_0101", "是否打开") + self->loginUrl_ + "?", self,
                localized("trip_taxi_controller_BookSuccess_04009", "取消"),
                std::vector<std::string>{localized("trip_common_util_notify_003", "确定")});
            alert->setTag(kWebLoginConfirmTag);
            alert->show();
        });
        return;
    }
    const bool signedIn = data == "true" && time_ == 2;
    Notify::showAlertDialog(selfAs<HomeViewController>(),
                            signedIn ? localized("common_components_qrCode_0102", "恭喜您已经成功登录岚羽航空官网！")
                                     : localized("classes_delegate_01015", "登录失败，详情请参见网站提示！"));
}

void HomeViewController::webLoginConfirmed() {
    const auto user = User::sharedInstance();
    // The ids go into a form: each is encoded so that it stays one value.
    const std::string body = "cid=" + Url::urlEncodeValue(user->custId()) + "&uid=" +
                             Url::urlEncodeValue(user->userId()) + "&lang=zh-CN&source=1";
    ProgressIndicator::showDialWithWindow(nullptr);
    // Set before the post starts, so that a "true" from now on is read as signed in and not as a
    // second question.
    time_ = 2;
    std::weak_ptr<HomeViewController> weak = selfAs<HomeViewController>();
    // Address and form are copied into the block here, so the background thread reads no member of
    // the screen.
    foundation::Dispatch::globalAsync([weak, post = WebLoginPost{loginUrl_, body}] { pcLoginIn(weak, post); });
}
