/*
 * Loads pages through a PageModel and keeps the back and forward list. New addresses, reloads,
 * history moves and links all go through start, which asks the delegate and then posts two tasks
 * in turn to the main run loop: the first announces the load, the second fetches the page and
 * updates the history. generation_ ties the tasks to their load; a newer start or stopLoading
 * changes it, and the older tasks then end without effect.
 */
#include "platform/ui/WebView.h"

#include <cctype>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"

namespace ui {

namespace {
// "tel:" in any letter case (an address without "//", which the URL type does not read).
bool isTelephoneAddress(const std::string& url) {
    static const std::string scheme = "tel:";
    if (url.size() < scheme.size()) return false;
    // The cast is needed because tolower is undefined for negative char values. "TEL:5" matches;
    // "tel" is already rejected as too short.
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

// The model of one load of a page given as HTML: it hands the page over rather than copying it,
// so the view holds the only copy.
class OneLoad : public PageModel {
public:
    OneLoad(std::string url, WebPage page) : url_(std::move(url)), page_(std::move(page)) {}
    std::optional<WebPage> pageFor(const net::URLRequest& request) override {
        if (!page_ || request.url() != url_) return PageModel::pageFor(request);
        std::optional<WebPage> page = std::move(page_);
        // Moving out of an optional leaves it engaged, so this reset is what sends a second
        // request for the same address on to PageModel.
        page_.reset();
        return page;
    }

private:
    std::string url_;
    std::optional<WebPage> page_;
};
} // namespace

WebView::WebView(Rect frame) : View(frame) {}

std::shared_ptr<ScrollView> WebView::scrollView() {
    if (!scrollView_) {
        scrollView_ = std::make_shared<ScrollView>(bounds());
        addSubview(scrollView_);
    }
    return scrollView_;
}

void WebView::loadRequest(const net::URLRequest& request) { start(request, WebNavigationType::Other, HistoryMove::Push); }

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    std::string url = baseURL.empty() ? "about:blank" : baseURL;
    auto m = std::make_shared<OneLoad>(url, model()->pageFromHTML(html, url));
    // One-off content: served by its own model for this load.
    auto previous = model_;
    // start takes the current model into its tasks before it returns, so the swap need last only
    // for that call; the previous model is back in place before the page is fetched.
    model_ = m;
    start(net::URLRequest(url), WebNavigationType::Other, HistoryMove::Push);
    model_ = previous;
}

void WebView::reload() {
    if (index_ >= 0) start(history_[static_cast<std::size_t>(index_)], WebNavigationType::Reload, HistoryMove::Stay);
}

void WebView::stopLoading() {
    if (!loading_) return;
    // The posted tasks compare this number and drop out; the delegate is not told of the stop.
    ++generation_;
    loading_ = false;
}

void WebView::goBack() {
    // index_ moves only once the page has arrived, so a refused or failed load leaves the position
    // as it was.
    if (canGoBack()) start(history_[static_cast<std::size_t>(index_ - 1)], WebNavigationType::BackForward, HistoryMove::Back);
}

void WebView::goForward() {
    if (canGoForward())
        start(history_[static_cast<std::size_t>(index_ + 1)], WebNavigationType::BackForward, HistoryMove::Forward);
}

bool WebView::clickLink(const std::string& textOrUrl) {
    const auto url = page_ ? page_->linkNamed(textOrUrl) : std::nullopt;
    if (!url) return false;
    start(net::URLRequest(*url), WebNavigationType::LinkClicked, HistoryMove::Push);
    return true;
}

void WebView::navigate(const std::string& url, WebNavigationType type) {
    start(net::URLRequest(url), type, HistoryMove::Push);
}

void WebView::start(const net::URLRequest& request, WebNavigationType type, HistoryMove move) {
    auto keep = selfAs<WebView>();
    // A refusal, like a telephone address below, returns before generation_ changes, so a load
    // already under way carries on.
    if (auto d = delegate(); d && !d->shouldStartLoad(*this, request, type)) return;
    // A telephone address is no page: the system's telephone takes it.
    if (isTelephoneAddress(request.url())) {
        Application::shared().openURL(request.url());
        return;
    }
    // Taken before the cancel callback: if the delegate starts another load from there,
    // generation_ moves on and this load's tasks give way to it.
    int gen = ++generation_;
    bool interrupted = loading_;
    loading_ = true;
    request_ = request;
    auto model = this->model();
    std::weak_ptr<View> weak = keep;
    if (interrupted) {
        if (auto d = delegate()) d->didFailLoad(*this, net::NetError::url(net::kURLErrorCancelled, "cancelled", request.url()));
    }
    foundation::RunLoop::main().post([weak, gen, request, model, move] {
        auto w = std::static_pointer_cast<WebView>(weak.lock());
        if (!w || w->generation_ != gen) return;
        if (auto d = w->delegate()) d->didStartLoad(*w);
        foundation::RunLoop::main().post([weak, gen, request, model, move] {
            auto w = std::static_pointer_cast<WebView>(weak.lock());
            // Checked again because didStartLoad, or other work between the two tasks, may have
            // stopped or replaced the load.
            if (!w || w->generation_ != gen) return;
            // Cleared before the delegate hears the outcome, so a load started from didFinishLoad
            // does not count as interrupting this one.
            w->loading_ = false;
            auto page = model->pageFor(request);
            if (!page) {
                if (auto d = w->delegate())
                    d->didFailLoad(*w, net::NetError::url(net::kURLErrorCannotConnectToHost,
                                                          "Could not connect to the server.", request.url()));
                return;
            }
            w->page_ = std::move(page);
            switch (move) {
            case HistoryMove::Push:
                // A page that loads its own address again replaces itself, as a browser does:
                // it is no step that Back must go through.
                if (w->index_ >= 0 && w->history_[static_cast<std::size_t>(w->index_)].url() == request.url()) {
                    w->history_[static_cast<std::size_t>(w->index_)] = request;
                    break;
                }
                // Entries ahead of the current one are dropped: with [A, B, C] and index_ 0,
                // loading D gives [A, D] and index_ 1.
                w->history_.resize(static_cast<std::size_t>(w->index_ + 1));
                w->history_.push_back(request);
                w->index_ = static_cast<int>(w->history_.size()) - 1;
                break;
            case HistoryMove::Back: --w->index_; break;
            case HistoryMove::Forward: ++w->index_; break;
            case HistoryMove::Stay: break;
            }
            if (auto d = w->delegate()) d->didFinishLoad(*w);
        });
    });
}

std::string WebView::stringByEvaluatingJavaScript(const std::string& script) {
    if (!page_) return {};
    std::string result = model()->evaluate(*page_, request_.url(), script);
    const auto start = script.find_first_not_of(" \t\r\n");
    const auto open = script.find('(');
    // Requiring open > start leaves out scripts that begin with a parenthesis and keeps open - 1
    // from wrapping at zero. For " go ()" start is 1, open is 4 and the last name character is at
    // 2, so the key looked up is "go".
    if (start != std::string::npos && open != std::string::npos && open > start) {
        const auto link = page_->scriptLinks.find(script.substr(start, script.find_last_not_of(" \t", open - 1) + 1 - start));
        if (link != page_->scriptLinks.end()) {
            // The navigation is posted, so the caller has its result before the load starts; the
            // weak reference does not keep the view alive until then.
            std::weak_ptr<View> weak = selfAs<WebView>();
            // Made absolute now, against the address the page was read under.
            foundation::RunLoop::main().post([weak, url = page_->addressOf(link->second)] {
                if (auto w = std::static_pointer_cast<WebView>(weak.lock())) w->navigate(url, WebNavigationType::Other);
            });
        }
    }
    return result;
}

} // namespace ui
