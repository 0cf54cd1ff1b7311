#include "platform/ui/PageModel.h"

#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"

namespace ui {

namespace {
std::shared_ptr<PageModel>& sharedModel() {
    static std::shared_ptr<PageModel> m = std::make_shared<PageModel>();
    return m;
}
} // namespace

std::optional<WebPage> PageModel::addedPage(const std::string& url) const {
    if (auto it = pages_.find(url); it != pages_.end()) return it->second;
    // A page stands for its address whatever query it is asked with.
    if (const auto address = net::URL::parse(url); address && !address->query().empty())
        if (auto it = pages_.find(address->withoutUserAndQuery()); it != pages_.end()) return it->second;
    return std::nullopt;
}

std::optional<WebPage> PageModel::pageFor(const net::URLRequest& request) {
    const std::string& url = request.url();
    if (auto added = addedPage(url)) return added;
    if (url.rfind("about:", 0) == 0) return WebPage{};
    return std::nullopt;
}

WebPage PageModel::pageFromHTML(const std::string& html, const std::string& url) {
    if (auto added = addedPage(url)) return *added;
    WebPage page;
    page.text = html;
    return page;
}

std::string PageModel::evaluate(const WebPage& page, const std::string&, const std::string& script) {
    if (auto it = page.scriptAnswers.find(script); it != page.scriptAnswers.end()) return it->second;
    if (script == "document.title") return page.title;
    return {};
}

std::shared_ptr<PageModel> PageModel::shared() { return sharedModel(); }

void PageModel::setShared(std::shared_ptr<PageModel> m) { sharedModel() = m ? std::move(m) : std::make_shared<PageModel>(); }

} // namespace ui
