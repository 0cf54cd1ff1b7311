#pragma once
// A headless web view over a page model. Every load asks the delegate first (with how it was
// started); accepted loads start and then finish or fail on later turns of the main loop. The
// page history supports going back and forward; a load of the address shown replaces its entry
// instead of adding one. Script statements run through the model.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/NetError.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/PageModel.h"
#include "platform/ui/ScrollView.h"

namespace ui {

class WebView;

enum class WebNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual bool shouldStartLoad(WebView& /*w*/, const net::URLRequest& /*request*/, WebNavigationType /*type*/) {
        return true;
    }
    virtual void didStartLoad(WebView& /*w*/) {}
    virtual void didFinishLoad(WebView& /*w*/) {}
    virtual void didFailLoad(WebView& /*w*/, const net::NetError& /*error*/) {}
};

class WebView : public View {
public:
    explicit WebView(Rect frame = {});
    std::string className() const override { return "WebView"; }

    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<WebViewDelegate>& d) { delegate_ = d; }
    // The model this view reads (the shared one unless set).
    void setPageModel(std::shared_ptr<PageModel> m) { model_ = std::move(m); }

    // A "tel:" address, once the delegate allows it, goes to the application's opened addresses.
    void loadRequest(const net::URLRequest& request);
    void loadHTMLString(const std::string& html, const std::string& baseURL);
    void reload();
    void stopLoading();
    bool canGoBack() const { return index_ > 0; }
    bool canGoForward() const { return index_ + 1 < static_cast<int>(history_.size()); }
    void goBack();
    void goForward();
    bool isLoading() const { return loading_; }

    // The request of the page shown (or being loaded).
    const net::URLRequest& request() const { return request_; }
    std::string currentURL() const { return request_.url(); }
    const std::optional<WebPage>& page() const { return page_; }
    std::string pageTitle() const { return page_ ? page_->title : std::string(); }
    const std::vector<net::URLRequest>& history() const { return history_; }

    // A person taps a link of the page (by its text or URL); false when there is none.
    bool clickLink(const std::string& textOrUrl);
    // The page itself goes somewhere (a script setting the location, a form).
    void navigate(const std::string& url, WebNavigationType type);
    // A statement that calls one of the page's functions that go to an address loads that
    // address on a later turn, as the page's script would.
    std::string stringByEvaluatingJavaScript(const std::string& script);

    bool scalesPageToFit() const { return scalesToFit_; }
    void setScalesPageToFit(bool s) { scalesToFit_ = s; }
    std::shared_ptr<ScrollView> scrollView();
    std::string visibleText() const override { return page_ ? page_->text : std::string(); }

private:
    enum class HistoryMove { Push, Back, Forward, Stay };
    void start(const net::URLRequest& request, WebNavigationType type, HistoryMove move);
    std::shared_ptr<PageModel> model() const { return model_ ? model_ : PageModel::shared(); }

    std::weak_ptr<WebViewDelegate> delegate_;
    std::shared_ptr<PageModel> model_;
    net::URLRequest request_;
    std::optional<WebPage> page_;
    std::vector<net::URLRequest> history_;
    int index_ = -1;
    bool loading_ = false;
    int generation_ = 0;
    bool scalesToFit_ = false;
    std::shared_ptr<ScrollView> scrollView_;
};

} // namespace ui
