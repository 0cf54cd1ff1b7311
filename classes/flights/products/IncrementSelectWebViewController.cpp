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
    for (const auto& [key, value] : command->pairs) {
        if (key == "sxId") sid_ = PageBridge::decoded(value);
        else if (key == "xprodName") xprodName_ = PageBridge::decoded(value);
        else if (key == "xprodPrice") {
            // A price that is no amount is no price: the purchase waits for a readable one.
            const std::string price = PageBridge::decoded(value);
            xprodPrice_ = PageBridge::price(price) ? price : std::string();
        }
    }
    if (!sid_.empty() && !xprodPrice_.empty() && !xprodName_.empty() && isOnTop()) handBackAndLeave();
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
