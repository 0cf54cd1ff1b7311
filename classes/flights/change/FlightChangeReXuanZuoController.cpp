/*
 * Shows the seat selection page in a web view and hands the outcome to the screen behind it.
 * initUrl() builds the address, pickedSeat() reads the choice out of the page by script, and
 * report() passes it to calshController_, which is held weakly. Confirming reports and closes at
 * once, giving up waits for the server's answer, and going back reports only a seat that was
 * actually picked.
 */
#include "classes/flights/change/FlightChangeReXuanZuoController.h"

#include "classes/common/DeploymentConfig.h"
#include "classes/common/HttpRequest.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/Url.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/change/FlightChangeCalshController.h"
#include "classes/flights/change/FlightChangeDataCenter.h"
#include "classes/flights/change/FlightChangeUtil.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/NavigationController.h"

void FlightChangeReXuanZuoController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto weak = std::weak_ptr(selfAs<FlightChangeReXuanZuoController>());
    // The buttons sit 50 points above the bottom edge and the page stops at 60, leaving a gap of
    // 10. With a height of 460 the page ends at 400 and the buttons span 410 to 450.
    const double height = view()->frame().height();
    submitXZButton_ = std::make_shared<ui::Button>(ui::Rect(15, height - 50, 140, 40));
    giveUpButton_ = std::make_shared<ui::Button>(ui::Rect(165, height - 50, 140, 40));
    for (auto state : {ui::StateNormal, ui::StateHighlighted}) {
        submitXZButton_->setTitle(localized("trip_FlightChange_Controller_05001", "确认选座"), state);
        giveUpButton_->setTitle(localized("trip_FlightChange_Controller_05002", "不选座继续"), state);
    }
    // Must run before loadRequest() below, which reads urlString_.
    initUrl();
    submitXZButton_->addAction(ui::TouchUpInside, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->submitXZButtonClick();
    });
    giveUpButton_->addAction(ui::TouchUpInside, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->giveUpButtonClick();
    });
    xzWebView_ = std::make_shared<ui::WebView>(ui::Rect(0, 0, 320, height - 60));
    xzWebView_->setDelegate(selfAs<FlightChangeReXuanZuoController>());
    xzWebView_->setScalesPageToFit(true);
    view()->addSubview(xzWebView_);
    view()->addSubview(submitXZButton_);
    view()->addSubview(giveUpButton_);
    xzWebView_->loadRequest(net::URLRequest(urlString_));
    addCancalHttpArrWithURLString(FlightChangeEngine::kReselectSeatPath, std::nullopt);
}

// The view's height may have changed since loading, so the same layout is worked out again from
// the current bounds.
void FlightChangeReXuanZuoController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    const double height = view()->bounds().height();
    xzWebView_->setFrame({0, 0, 320, height - 60});
    submitXZButton_->setFrame({15, height - 50, 140, 40});
    giveUpButton_->setFrame({165, height - 50, 140, 40});
}

// Flight "CA123" and guest "LI" give "CA123|LI". If just one of them is known the bar stays, as in
// "CA123|", so the page can still tell which part is missing.
void FlightChangeReXuanZuoController::initUrl() {
    const std::string page = Url::appendToMWebRootUrl(DeploymentConfig::text(kPagePathKey));
    // With only the change id known, the page gets an empty "addInfo".
    const std::string addInfo = flightNo_.empty() && guestName_.empty() ? std::string() : flightNo_ + "|" + guestName_;
    urlString_ = HttpRequest::urlEncode(page, {{"flightBgAppHeadId", flightBgAppHeadId_}, {"addInfo", addInfo}});
}

// Script results arrive as text, so a JavaScript null can come back as the word "null"; that and
// an empty result both count as no seat picked.
std::optional<std::string> FlightChangeReXuanZuoController::pickedSeat() {
    if (!xzWebView_) return std::nullopt;
    const std::string value = xzWebView_->stringByEvaluatingJavaScript(kSeatScript);
    if (value.empty() || value == "null") return std::nullopt;
    return value;
}

// The receiver can get three kinds of value: a seat, no value when confirming without a pick, and
// an empty string after giving up. If that screen no longer exists, the result is dropped.
void FlightChangeReXuanZuoController::report(const std::optional<std::string>& seat) {
    if (auto calsh = calshController_.lock()) calsh->resetActivitViewInfo(seat);
}

void FlightChangeReXuanZuoController::submitXZButtonClick() {
    report(pickedSeat());
    // The top check keeps a second tap during the closing animation from popping the screen behind
    // as well.
    if (auto nav = navigationController(); nav && isOnTop()) nav->pop(true);
}

void FlightChangeReXuanZuoController::giveUpButtonClick() {
    auto weak = std::weak_ptr(selfAs<FlightChangeReXuanZuoController>());
    // The screen stays open until the server accepts; on failure the user gets the message and can
    // still pick a seat or try again.
    FlightChangeDataCenter::xuanZuoQuitFlightChange(
        flightBgAppHeadId_, "",
        [weak](const nlohmann::json&) {
            auto s = weak.lock();
            if (!s) return;
            s->report(std::string());
            // Checked when the reply arrives, because by then the user may have left or another
            // screen may be on top.
            if (auto nav = s->navigationController(); nav && s->isOnTop()) nav->pop(true);
        },
        [weak](const std::string& text) {
            auto s = weak.lock();
            if (s) FlightChangeUtil::tellFailure(*s, text);
        });
}

void FlightChangeReXuanZuoController::backPrePage(ui::View* sender) {
    if (!isOnTop()) return;
    // Pending requests are cancelled before the tag is looked at, so this happens even for a
    // sender whose tag leads nowhere.
    cancalHttp();
    auto nav = navigationController();
    if (!nav || !sender) return;
    if (sender->tag() == kToRootTag) {
        nav->popToRoot(true);
    } else if (sender->tag() == kConfirmBackTag) {
        // Unlike confirming, going back without a pick reports nothing, so the screen behind keeps
        // what it had.
        if (auto seat = pickedSeat()) report(seat);
        nav->pop(true);
    }
}

void FlightChangeReXuanZuoController::didStartLoad(ui::WebView&) { ProgressIndicator::showDialWithView(view()); }

void FlightChangeReXuanZuoController::didFinishLoad(ui::WebView&) { ProgressIndicator::hideDialWithView(view()); }

void FlightChangeReXuanZuoController::didFailLoad(ui::WebView&, const net::NetError&) {
    // A failed load does not reach didFinishLoad(), so the dial shown at the start has to be
    // hidden here too, before the alert.
    ProgressIndicator::hideDialWithView(view());
    Notify::showAlertDialog(selfAs<FlightChangeReXuanZuoController>(),
                            localized("trip_FlightChange_Controller_05003", "警告"),
                            localized("trip_taxi_controller_BookTaxi_04005", "网络连接异常,请稍后再试!"));
}
