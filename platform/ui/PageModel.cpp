/*
 * Answers what a web page shows and where its links lead from pages registered by URL, without
 * fetching anything itself. pageFor() and pageFromHTML() both try addedPage() first and differ in
 * their fallback. Links stay as written until addressOf() or linkNamed() resolves them against the
 * page's base.
 */
#include "platform/ui/PageModel.h"

#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"

namespace ui {

namespace {
std::shared_ptr<PageModel>& sharedModel() {
    static std::shared_ptr<PageModel> m = std::make_shared<PageModel>();
    return m;
}

// `written` made absolute against the page's address, read once by the caller.
std::string resolved(const std::optional<net::URL>& page, const std::string& written) {
    // These prefixes are returned untouched, since they do not name a place relative to the page.
    for (const char* kept : {"javascript:", "mailto:", "tel:"})
        if (written.rfind(kept, 0) == 0) return written;
    const auto target = page ? page->resolve(written) : net::URL::parse(written);
    return target ? target->string() : written;
}
} // namespace

std::string WebPage::addressOf(const std::string& written) const {
    if (base.empty()) return written;
    return resolved(net::URL::parse(base), written);
}

std::optional<std::string> WebPage::linkNamed(const std::string& textOrUrl) const {
    // By text first: that costs no address made absolute.
    for (const auto& link : links) {
        if (link.text != textOrUrl) continue;
        if (base.empty()) return link.url;
        // A link that reads as no address at all cannot be followed.
        if (std::string address = addressOf(link.url); !address.empty()) return address;
    }
    if (base.empty()) {
        for (const auto& link : links)
            if (link.url == textOrUrl) return link.url;
        return std::nullopt;
    }
    // Parsed once here, not for each link as addressOf() would do.
    const auto page = net::URL::parse(base);
    std::size_t read = 0;
    for (const auto& link : links) {
        // The check comes before the count grows, so the link that crosses the limit is still
        // tried. At 128 characters a link, 131072 links reach the limit exactly and one more is
        // read.
        if (read > kMostAddressCharacters) break;
        read += base.size() + link.url.size();
        if (resolved(page, link.url) == textOrUrl) return textOrUrl;
    }
    return std::nullopt;
}

std::optional<WebPage> PageModel::addedPage(const std::string& url) const {
    // The exact match wins, so a page added with its own query is preferred to one added without.
    if (auto it = pages_.find(url); it != pages_.end()) return it->second;
    // A page stands for its address whatever query it is asked with.
    if (const auto address = net::URL::parse(url); address && !address->query().empty())
        if (auto it = pages_.find(address->withoutUserAndQuery()); it != pages_.end()) return it->second;
    return std::nullopt;
}

std::optional<WebPage> PageModel::pageFor(const net::URLRequest& request) {
    const std::string& url = request.url();
    if (auto added = addedPage(url)) return added;
    // Addresses of this kind give an empty page with status 200 instead of counting as
    // unreachable.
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
    // Looked up first, so a page can give its own answer to "document.title".
    if (auto it = page.scriptAnswers.find(script); it != page.scriptAnswers.end()) return it->second;
    if (script == "document.title") return page.title;
    return {};
}

std::shared_ptr<PageModel> PageModel::shared() { return sharedModel(); }

// Null installs a fresh, empty model, so shared() does not start returning null.
void PageModel::setShared(std::shared_ptr<PageModel> m) { sharedModel() = m ? std::move(m) : std::make_shared<PageModel>(); }

} // namespace ui
