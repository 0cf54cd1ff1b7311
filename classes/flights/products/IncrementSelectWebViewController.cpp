#include "classes/flights/products/IncrementSelectWebViewController.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/products/PageBridge.h"
#include "platform/ui/NavigationController.h"

void IncrementSelectWebViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    selectWebView_ = PageBridge::pageView(view()->bounds(), selfAs<IncrementSelectWebViewController>());
    view()->addSubview(selectWebView_);
    if (url_.empty()) {
        Notify::showAlertDialog({}, localized("increment_select_web_controller_01001", "链接地址为空"));
        return;
    }
    selectWebView_->loadRequest(net::URLRequest(url_, net::CachePolicy::UseProtocolCachePolicy, 30));
    addCancalHttpArrWithURLString(url_, std::nullopt);
}

bool IncrementSelectWebViewController::shouldStartLoad(ui::WebView&, const net::URLRequest& request,
                                                       ui::WebNavigationType) {
    const std::string address = request.url();
    auto command = PageBridge::read(address);
    if (!command) return true;
    const bool buy = command->names("buyFood");
    if (!buy && !command->names("cancelFood")) return true;
    // A command from anywhere but the product page's own host is neither taken nor followed.
    if (!PageBridge::fromPageHost(address, url_)) return false;
    if (!buy) {
        sid_ = "0";
        xprodName_.clear();
        xprodPrice_ = "0";
        return false;
    }
    std::string sid = sid_, name = xprodName_, price = xprodPrice_;
    for (const auto& [key, value] : command->pairs) {
        if (key == "sxId") sid = PageBridge::decoded(value);
        else if (key == "xprodName") name = PageBridge::decoded(value);
        else if (key == "xprodPrice") price = PageBridge::decoded(value);
    }
    // A price that is no amount is not taken at all, so that leaving afterwards does not hand
    // back a product at no price; the earlier choice stands.
    if (!PageBridge::price(price)) return false;
    sid_ = std::move(sid);
    xprodName_ = std::move(name);
    xprodPrice_ = std::move(price);
    // Without a product or a name the values are kept as read and the page stays open: only
    // the back action hands them back then.
    if (sid_.empty() || xprodName_.empty()) return false;
    if (isOnTop()) handBackAndLeave();
    return false;
}

void IncrementSelectWebViewController::handBackAndLeave() {
    if (auto d = webViewDeleget_.lock()) d->setSelectButtonLabel(tag_, xprodName_, xprodPrice_, sid_);
    if (auto nav = navigationController()) nav->pop(true);
}

void IncrementSelectWebViewController::didStartLoad(ui::WebView&) { ProgressIndicator::showDialWithView(view()); }

void IncrementSelectWebViewController::didFinishLoad(ui::WebView&) { ProgressIndicator::hideDialWithView(view()); }

void IncrementSelectWebViewController::didFailLoad(ui::WebView&, const net::NetError&) {
    ProgressIndicator::hideDialWithView(view());
    Notify::showAlertDialog({}, localized("increment_select_web_controller_01002", "加载信息失败"));
}

void IncrementSelectWebViewController::backPrePage(ui::View*) {
    if (!isOnTop()) return;
    cancalHttp();
    handBackAndLeave();
}
